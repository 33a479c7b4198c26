// The rewind recorder on the headless engine: a target moved by the test to a new spot every
// frame, recorded, then played back newest first at three samples a frame.
#include <gtest/gtest.h>

#include "courses/time_lord.h"
#include "tests/support/test_support.h"

namespace {

// x equals the frame number, so the target's position alone tells which sample is being shown.
Vec3 spot(int k) { return {static_cast<float>(k), 0.0f, 0.0f}; }

class TimeLordTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = &engine.create("Target");
        SceneObject& holder = engine.create("Recorder");
        recorder = &holder.add<TimeLord>();
        recorder->target = *target;
        frame_at(-1);  // starts the recorder; its first sample is taken here
        // Drops the sample from spot -1, so that record() starts with an empty list and sample k
        // holds spot k.
        recorder->ClearTargetMovements();
    }
    // Puts the target at spot k, then runs a frame (whose per-frame step records it).
    void frame_at(int k) {
        // Moved before the frame runs, because the recorder samples during the frame and would
        // otherwise store the previous spot.
        target->set_position(spot(k));
        step_frames(engine, 1);
    }
    void record(int frames) {
        for (int k = 0; k < frames; ++k) frame_at(k);
    }
    float x() const { return target->position().x; }
    void next_frame() { step_frames(engine, 1); }

    // Declared before the engine, so it is built first and destroyed last and is there for the
    // engine's whole life.
    LogCapture log;
    Engine engine;
    SceneObject* target = nullptr;
    TimeLord* recorder = nullptr;
};

// Playback starts at the newest sample and goes back three at a time. Seven samples are numbered 0
// to 6 and show 6, 3, 0. Eight show 7, 4, 1 and then stop, since the next index would be -2: the
// oldest sample is not always reached.
struct RewindCase {
    int recorded;
    std::vector<int> shown;  // spot shown in the frame of the press, then one per frame
};
void PrintTo(const RewindCase& rewind, std::ostream* out) { *out << rewind.recorded << " frames recorded"; }

class RewindTest : public TimeLordTest, public ::testing::WithParamInterface<RewindCase> {};

TEST_P(RewindTest, ShowsEveryThirdSampleNewestFirstThenRecordsAgain) {
    const RewindCase& rewind = GetParam();
    record(rewind.recorded);
    const Vec3 before = target->position();
    recorder->startReverse();
    for (size_t i = 0; i < rewind.shown.size(); ++i) {
        // startReverse() shows the newest sample before it returns, so the first check comes
        // without running a frame.
        if (i > 0) next_frame();
        EXPECT_EQ(x(), static_cast<float>(rewind.shown[i])) << "sample " << i;
        // Recording is off during playback, or the replayed positions would be added to the list
        // being played.
        EXPECT_FALSE(recorder->recordMoment);
    }
    if (rewind.shown.empty()) {
        EXPECT_EQ(target->position(), before) << "nothing to play back: the target stays";
        EXPECT_TRUE(recorder->recordMoment) << "the sequence ends in its first step";
    } else {
        next_frame();  // the sequence's end step
        EXPECT_TRUE(recorder->recordMoment);
    }
    // Still empty after the end step: turning recording back on does not take a sample in that
    // same frame. The next frame takes the first one.
    EXPECT_TRUE(recorder->targetMovements.empty());
    const float ended_at = x();
    next_frame();
    ASSERT_EQ(recorder->targetMovements.size(), 1u) << "a new recording from where the target stands";
    EXPECT_EQ(recorder->targetMovements[0].x, ended_at);
    EXPECT_EQ(recorder->targetrotation.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Recorded, RewindTest,
                         ::testing::Values(RewindCase{7, {6, 3, 0}}, RewindCase{8, {7, 4, 1}}, RewindCase{1, {0}},
                                           RewindCase{0, {}}),
                         [](const auto& info) { return "Frames" + std::to_string(info.param.recorded); });

TEST_F(TimeLordTest, RecordsWorldPositionAndEulerAnglesInStep) {
    target->set_euler_deg({0.0f, 90.0f, 0.0f});
    record(3);
    ASSERT_EQ(recorder->targetMovements.size(), 3u);
    ASSERT_EQ(recorder->targetrotation.size(), 3u);
    EXPECT_NEAR(recorder->targetrotation[2].y, 90.0f, 1e-3f);
    EXPECT_EQ(recorder->targetMovements[2], spot(2));
}

TEST_F(TimeLordTest, OnlyWhatWasRecordedAfterAClearingIsPlayedBack) {
    record(5);
    recorder->ClearTargetMovements();
    // Samples 10 to 13 follow the clearing. Playback shows 13, then 10, and ends, without reaching
    // the spots 0 to 4 recorded before it.
    for (int k = 10; k < 14; ++k) frame_at(k);
    recorder->startReverse();
    EXPECT_EQ(x(), 13.0f);
    next_frame();
    EXPECT_EQ(x(), 10.0f);
    next_frame();
    EXPECT_EQ(x(), 10.0f) << "ended where the cleared stretch began";
    EXPECT_TRUE(recorder->recordMoment);
}

TEST_F(TimeLordTest, WhileARewindRunsItsButtonCannotBePressedAndItsSignShows) {
    SceneObject& button_object = engine.create("RewindButton");
    UiButton& button = button_object.add<UiButton>();
    // Bound by operation name, so the press goes through the button and its interactable flag
    // instead of calling the recorder directly.
    button.on_press.push_back(bind_operation(*recorder, "startReverse"));
    recorder->rewindButton = &button;
    SceneObject& sign = engine.create("Rewinding");
    sign.hide();
    recorder->rewindingSign = sign;
    record(9);
    ASSERT_TRUE(engine.press_button(button_object));
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(sign.is_shown_self());
    EXPECT_FALSE(engine.press_button(button_object)) << "a second press would run a second rewind";
    // Nine samples, 0 to 8: the press shows 8, two frames show 5 and 2, and the third is the end
    // step that gives the button back and hides the sign. The target therefore stays at 2.
    for (int i = 0; i < 3; ++i) next_frame();
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(sign.is_shown_self());
    EXPECT_EQ(x(), 2.0f);
}

}  // namespace
