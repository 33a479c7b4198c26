// Glowing materials: the steady yellow glow, and the road glow's target colour over time and its
// per-frame blend toward it, both standing still while paused.
#include <gtest/gtest.h>

#include "effects/effect_colours.h"
#include "effects/emission_script.h"
#include "effects/emission_script_road.h"
#include "effects/flame_animation.h"
#include "effects/lens_flayer_handler_script.h"
#include "tests/support/test_support.h"

namespace {

using effect_colours::kMagenta;
using effect_colours::kYellow;

// Compares all four components, alpha included. A tolerance of zero demands an exact match.
void expect_colour(Colour actual, Colour expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

TEST(Glow, TheObjectsOwnVisualGlowsYellowFromItsFirstFrame) {
    Engine engine;
    SceneObject& coin = engine.create("Coin");
    auto& visual = coin.add<Visual>();
    // BallMat is left unset here; after one frame it must point at the Visual on the same object.
    auto& glow = coin.add<EmissionScript>();
    step_frames(engine, 1);
    expect_colour(visual.emission, kYellow);
    EXPECT_EQ(glow.BallMat.get(), &visual);
}

class RoadGlowTest : public ::testing::Test {
protected:
    RoadGlowTest() {
        SceneObject& road = engine.create("Road");
        surface = &road.add<Visual>();
        glow = &road.add<EmissionScriptRoad>();
        // The road glow is handed its surface explicitly, unlike the coin above.
        glow->BallMat = surface;
    }
    Engine engine;
    Visual* surface = nullptr;
    EmissionScriptRoad* glow = nullptr;
};

TEST_F(RoadGlowTest, TheTargetIsYellowForTwoSecondsThenMagentaAndYellowASecondEach) {
    struct Case {
        float at_s;
        Colour target;
    };
    // Samples sit half a second away from the switches at 2, 3, 4 and 5 s, so a switch landing a
    // frame late does not matter.
    const Case cases[] = {{0.5f, kYellow}, {1.5f, kYellow}, {2.5f, kMagenta}, {3.5f, kYellow}, {4.5f, kMagenta},
                          {5.5f, kYellow}};
    constexpr float kDt = 0.01f;
    float now_s = 0.0f;
    for (const Case& c : cases) {
        // Steps only the time since the previous sample, because one engine runs through all the
        // cases.
        step_seconds(engine, c.at_s - now_s, kDt);
        now_s = c.at_s;
        SCOPED_TRACE(c.at_s);
        expect_colour(glow->targetcolor, c.target);
    }
}

TEST_F(RoadGlowTest, EachFrameBlendsTowardTheTargetByTheFrameTimeAndGlowsWithTwiceTheColour) {
    // With a 0.1 s frame the blend covers a tenth of the way from zero to yellow, and the surface
    // gets double that, 0.2.
    step_frames(engine, 1, 0.1f);
    expect_colour(glow->roadcolor, kYellow * 0.1f);
    expect_colour(surface->emission, kYellow * 0.2f);
    step_frames(engine, 1, 0.1f);
    // The second step covers a tenth of what remains: 0.1 + 0.1 * 0.9 = 0.19. A blend that added a
    // fixed amount would give 0.2.
    expect_colour(glow->roadcolor, kYellow * 0.19f);
}

TEST_F(RoadGlowTest, PausedTheBlendAndTheTargetBothStandStill) {
    // At 2.5 s the target has just turned magenta and the colour is still moving toward it, so a
    // blend or a timer that ignored the pause would show up.
    step_seconds(engine, 2.5f, 0.01f);
    const Colour colour = glow->roadcolor, target = glow->targetcolor;
    engine.set_time_scale(0.0f);
    step_seconds(engine, 5.0f, 0.01f);
    // Zero tolerance: not even a tiny drift is allowed while the time scale is 0.
    expect_colour(glow->roadcolor, colour, 0.0f);
    expect_colour(glow->targetcolor, target, 0.0f);
    EXPECT_EQ(glow->counter, 2);
}

// Content that leaves a material, a lamp or the flame's image unset gets one line per missing
// field, not one a frame, and the scene goes on.
TEST(EffectFields, AMissingFieldIsReportedOnceAndTheSceneGoesOn) {
    LogCapture log;
    Engine engine;
    engine.create("Bare glow").add<EmissionScript>();
    engine.create("Bare road").add<EmissionScriptRoad>();
    engine.create("Bare flame").add<FlameAnimation>();
    engine.create("Bare light").add<LensFlayerHandlerScript>();
    // Many frames pass in these three seconds, so an error repeated each frame would push the
    // count far above five.
    step_seconds(engine, 3.0f);
    // Five errors from four objects, because the light has two lamp fields and reports each one.
    EXPECT_EQ(log.errors.size(), 5u);
    for (const char* field : {"EmissionScript.BallMat", "EmissionScriptRoad.BallMat", "FlameAnimation.Flame",
                              "LensFlayerHandlerScript.car1BL", "LensFlayerHandlerScript.car1RL"})
        EXPECT_TRUE(log.has_error(field)) << field;
}

}  // namespace
