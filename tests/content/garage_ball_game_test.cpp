// The garage's waiting area: the whole garage runs in slow motion, the Kick button pushes the
// ball up the pitch, and the level chosen there still runs at full speed.
#include <gtest/gtest.h>

#include "game/game_keys.h"
#include "platform/physics.h"
#include "tests/support/test_support.h"

namespace {

class GarageBallGameTest : public ::testing::Test {
protected:
    GarageBallGameTest() {
        engine.store().set_int(keys::kCurrentLevel, 0);
        engine.load_scene_now(scenes::kBusSelection);
        step_frames(engine, 3);
    }
    SceneObject& find(const char* name) {
        SceneObject* found = engine.find_by_name(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : engine.create("missing");
    }
    LogCapture log;
    Engine engine;
};

TEST_F(GarageBallGameTest, TheGarageRunsAtHalfSpeedAndKickingRollsTheBallUpThePitch) {
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.5f);
    SceneObject& ball = find("Ball");
    step_seconds(engine, 1.0f);  // settles on the pitch
    const float start_z = ball.position().z;
    engine.press_button(find("Kick Ball"));
    step_seconds(engine, 1.0f);
    engine.release_button(find("Kick Ball"));
    EXPECT_GT(ball.get<RigidBody>()->velocity().z, 0.5f);
    step_seconds(engine, 2.0f);
    EXPECT_GT(ball.position().z, start_z + 1.0f);
    EXPECT_LT(ball.position().z, 8.0f) << "the goal board stops it";
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

TEST_F(GarageBallGameTest, TheLevelChosenInTheSlowGarageRunsAtFullSpeed) {
    engine.press_button(find("Select"));
    for (int i = 0; i < 600 && engine.scene_name() != scenes::kLevel1; ++i) step_frames(engine, 1);
    ASSERT_EQ(engine.scene_name(), scenes::kLevel1);
    step_frames(engine, 2);
    engine.press_button(find("OkButton"));
    step_frames(engine, 2);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

}  // namespace
