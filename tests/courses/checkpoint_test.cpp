// The checkpoint course and the time-trial clock in the real gameplay scene, with the real bus
// driven through the gates by placement.
#include "content/course_ui.h"
#include "courses/check_point_script.h"
#include "courses/checkpoint_course.h"
#include "courses/time_lord.h"
#include "courses/time_trial_script.h"
#include "tests/courses/course_fixture.h"
#include "platform/physics.h"

namespace {

class CheckpointTest : public CourseTest {
protected:
    SceneObject& checkpoints() { return object(names::kCheckpoints); }
    // Letters here stand for numbers in the scene: gate('C') looks up "Checkpoint 3". The lookup
    // is by name, so a gate is still found after it has left the course.
    SceneObject& gate(char letter) { return object(std::string("Checkpoint ") + char('1' + (letter - 'A'))); }
    // A gate notices the bus in a physics step, and a single frame may not contain one, hence the
    // wait before the bus is moved away. Parking it again leaves it clear of every gate for the
    // next call.
    void drive_through(char letter) {
        put_bus_on(gate(letter));
        until_physics_step();
        park_bus(kParked);
        frame();
    }
    // Counts plays of the fail sound, which tells a level failed twice from one failed once; the
    // dialog being shown could not.
    int fail_dialogs() { return plays_of(names::kLevelFailsound); }
};

TEST_F(CheckpointTest, EachGateAddsFifteenSecondsShowsTheNextAndLeavesTheCourse) {
    build_piece("checkpoints", "next_gates_at_m = [80.0, 120.0]\nclock_s = 100.0", 40.0f);
    ASSERT_EQ(checkpoints().child_count(), 3u);
    EXPECT_TRUE(gate('A').is_shown());
    EXPECT_FALSE(gate('B').is_shown());
    EXPECT_FALSE(gate('C').is_shown());
    frame();  // the course shows its clock in its first frame; the clock starts in the next

    // Written after the clock has started, because its start sets the full 100 s and would
    // overwrite this. The gate then makes it 10 + 15 = 25 s, less one frame. The tolerance is far
    // smaller than a frame, so a second frame of counting would fail the check.
    TimeTrialScript::currenttime = 10.0f;
    put_bus_on(gate('A'));
    until_physics_step();
    EXPECT_NEAR(TimeTrialScript::currenttime, 25.0f - kDt_s, 1e-4f) << "one frame of counting down after the bonus";
    EXPECT_TRUE(gate('B').is_shown());
    EXPECT_FALSE(gate('A').is_shown_self());
    EXPECT_EQ(gate('A').parent(), nullptr) << "detached to the scene root";
    // The passed gate no longer counts as a child, so the next gate to pass is child 0.
    ASSERT_EQ(checkpoints().child_count(), 2u);
    EXPECT_EQ(checkpoints().child(0), &gate('B'));
    EXPECT_EQ(CheckPointScript::checkpointcount, 0);
    park_bus(kParked);
    frame();

    drive_through('B');
    EXPECT_TRUE(gate('C').is_shown());
    EXPECT_EQ(checkpoints().child_count(), 1u);

    drive_through('C');
    EXPECT_FALSE(gate('C').is_shown_self());
    EXPECT_EQ(checkpoints().child_count(), 0u);
    // Reads 0 after the first gate and again after the last, so it says nothing about progress;
    // the children left under the course do.
    EXPECT_EQ(CheckPointScript::checkpointcount, 0);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// The time a gate adds shows on the gameplay screen as "+15 s" for two seconds.
TEST_F(CheckpointTest, PassingAGateShowsTheFifteenSecondsGainedForTwoSeconds) {
    build_piece("checkpoints", "next_gates_at_m = [80.0]", 40.0f);
    SceneObject& pop_up = object(course_ui::kCheckPointPopUp);
    UiText& pop_up_text = *pop_up.get<UiText>();
    // The text is in place from the start, and passing a gate only switches the component on.
    EXPECT_EQ(pop_up_text.text, "+15 s");
    EXPECT_FALSE(pop_up_text.is_enabled());
    drive_through('A');
    EXPECT_TRUE(pop_up.get<Animator>()->get_bool(anim_flags::kIsCoin));
    EXPECT_TRUE(pop_up_text.is_enabled());
    // Stops 0.1 s short of the limit, which also leaves room for the frame drive_through() runs
    // after the passage. The next 0.2 s goes past it.
    run_s(CheckpointCourse::kPopUpShown_s - 0.1f);
    EXPECT_TRUE(pop_up_text.is_enabled());
    run_s(0.2f);
    EXPECT_FALSE(pop_up_text.is_enabled());
}

// A bus that runs wide out of a bend, or cuts its inside, past a post on the verge has still
// passed the gate: the course cannot be left with a gate behind the bus that only turning a
// bus round on the grass would reach. Well away from the road it has not.
TEST_F(CheckpointTest, ABusPassingAGateOnTheVergeBesideTheRoadPassesIt) {
    build_piece("checkpoints", "next_gates_at_m = [80.0, 120.0]", 40.0f);
    frame();
    const Vec3 across = gate('A').right();
    // The miss is tried first, since a passed gate is gone. With the road's edge 6 m from its
    // middle, this is 19 m out on the grass; the second try is 10 m out on the other side.
    park_bus(gate('A').position() + across * 25.0f);
    until_physics_step();
    EXPECT_TRUE(gate('A').is_shown()) << "passed from 25 m off the middle of the road";
    park_bus(kParked);
    frame();
    park_bus(gate('A').position() - across * 10.0f);
    until_physics_step();
    EXPECT_FALSE(gate('A').is_shown_self()) << "not passed on the verge, 4 m off the road's edge";
    EXPECT_TRUE(gate('B').is_shown());
}

TEST_F(CheckpointTest, OnlyTheBusSeatColliderPassesAGate) {
    build_piece("checkpoints", "next_gates_at_m = [80.0]", 40.0f);
    SceneObject& walker = engine.create("Walker", &level_root());
    walker.set_tag(tags::kPlayer);
    walker.add<RigidBody>().set_kinematic(true);
    // The box is 2 m tall and its centre is raised 1 m below, so it stands on the ground in the
    // middle of the gate.
    walker.add<Collider>().size = Vec3(1.0f, 2.0f, 1.0f);
    walker.set_position(gate('A').position() + Vec3(0.0f, 1.0f, 0.0f));
    until_physics_step();
    until_physics_step();
    EXPECT_TRUE(gate('A').is_shown()) << "a \"Player\" collider alone is not the bus seat";
}

TEST_F(CheckpointTest, TheClockReadsMinutesAndSecondsAndTimesOutOnce) {
    build_piece("checkpoints", "clock_s = 60.0", 40.0f);
    Text3D& clock = *object("TimeTrialClock").get<Text3D>();
    // Half a second in, 59.5 s are left and show as 59, so part seconds are dropped. After 55.2 s,
    // 4.8 s are left and show as 04, and at 60.2 s the clock has run out.
    run_s(0.5f);
    EXPECT_EQ(clock.text, "0 : 59");
    run_s(54.7f);
    EXPECT_EQ(clock.text, "0 : 04");
    EXPECT_EQ(fail_dialogs(), 0);
    run_s(5.0f);
    EXPECT_EQ(clock.text, "0 : 00");
    EXPECT_EQ(fail_dialogs(), 1);
    EXPECT_TRUE(object("GameFailDialog").is_shown_self());

    drive_through('A');
    // Longer than the 15 s a gate adds, so a clock that had started again would run out here and
    // play the fail sound a second time.
    run_s(20.0f);
    EXPECT_EQ(fail_dialogs(), 1) << "time added after the time-out does not start the clock again";
    EXPECT_EQ(clock.text, "0 : 00");
}

TEST_F(CheckpointTest, TheClockStandsStillOnceTheLevelIsComplete) {
    build_piece("checkpoints", "clock_s = 20.0", 40.0f);
    Text3D& clock = *object("TimeTrialClock").get<Text3D>();
    run_s(5.0f);
    controller().ShowGameComplete();
    // Copied, because `clock` refers to the live text. About 15 s are left at this point, so the
    // 30 s that follow would run the clock out if it still counted.
    const std::string shown = clock.text;
    run_s(30.0f);
    EXPECT_EQ(clock.text, shown);
    EXPECT_EQ(fail_dialogs(), 0) << "a finished level is never failed by the course clock";
    EXPECT_TRUE(object("GameCompleteDialog").is_shown_self());
}

TEST_F(CheckpointTest, PassingAGateEmptiesTheRewindRecording) {
    build_piece("rewind", "", 10.0f);
    build_piece("checkpoints", "next_gates_at_m = [80.0]", 40.0f);
    run_s(0.5f);
    TimeLord& recorder = *engine.find_first<TimeLord>();
    // Makes sure there is a recording to empty; otherwise the check after the gate would pass
    // without proving anything.
    ASSERT_GT(recorder.targetMovements.size(), 10u);
    EXPECT_EQ(recorder.target.get(), &bus());
    put_bus_on(gate('A'));
    until_physics_step();
    EXPECT_LE(recorder.targetMovements.size(), 1u) << "at most this frame's sample, taken after the passage";
    // Positions and rotations are kept in two parallel lists, so both must be emptied together or
    // their entries would no longer pair up.
    EXPECT_EQ(recorder.targetMovements.size(), recorder.targetrotation.size());
}

}  // namespace
