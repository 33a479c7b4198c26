// The flipbook flame: four sprite frames and one hidden frame, each one wait long.
#include <gtest/gtest.h>

#include "effects/flame_animation.h"
#include "tests/support/test_support.h"

namespace {

// Fifteen of these frames make one 0.03 s wait.
constexpr float kFineDt = 0.002f;

class FlameTest : public ::testing::Test {
protected:
    FlameTest() {
        SceneObject& holder = engine.create("Flame");
        image = &holder.add<UiImage>();
        image->set_enabled(false);
        flame = &holder.add<FlameAnimation>();
        flame->flame1 = "f1";
        flame->flame2 = "f2";
        flame->flame3 = "f3";
        flame->flame4 = "f4";
        flame->Flame = image;
        flame->time = 1.0f;  // the start sets its own
    }
    // What the image shows: its sprite, or "-" while it is off.
    std::string showing() const { return image->is_enabled() ? image->sprite : "-"; }

    Engine engine;
    UiImage* image = nullptr;
    FlameAnimation* flame = nullptr;
};

TEST_F(FlameTest, ACycleIsFiveWaitsOfThreeHundredthsFourFramesAndOneHidden) {
    // The image starts switched off, so the record opens with "-" at time zero.
    std::vector<std::string> shown{showing()};
    std::vector<double> changed_at{0.0};
    // About 160 frames. Ten changes need 0.30 s, and if each wait overruns by one frame they need
    // 0.32 s, so the window leaves room for that.
    for (int i = 0; i < int(0.32f / kFineDt); ++i) {
        step_frames(engine, 1, kFineDt);
        if (showing() != shown.back()) {
            shown.push_back(showing());
            changed_at.push_back(engine.time().game_time);
        }
    }
    EXPECT_FLOAT_EQ(flame->time, 0.03f);
    const std::vector<std::string> expected{"-", "f1", "f2", "f3", "f4", "-", "f1", "f2", "f3", "f4", "-"};
    // Stops here if too few changes were seen, since the range copied below would otherwise run
    // past the end of the vector.
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + expected.size()), expected);
    // Overruns add up from one wait to the next, so the tolerance grows with the index: 0.003 s
    // for the first change, 0.03 s for the tenth, due at 0.30 s.
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_NEAR(changed_at[i], 0.03 * double(i), 1.5 * kFineDt * double(i)) << "change " << i;
}

TEST_F(FlameTest, PausedTheFlameHoldsItsFrame) {
    // 0.07 s falls between f2 coming on at 0.06 s and f3 at 0.09 s.
    step_seconds(engine, 0.07f, kFineDt);
    const std::string held = showing();
    ASSERT_EQ(held, "f2");
    engine.set_time_scale(0.0f);
    // Unpaused, this second would hold more than six cycles of 0.15 s.
    step_seconds(engine, 1.0f, kFineDt);
    EXPECT_EQ(showing(), held);
}

}  // namespace
