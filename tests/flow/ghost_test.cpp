// The ghost of the kept best run: in the next run of the level with the same bus it drives the
// kept run's path against the level's running time, is never met by anything (the bus, the
// trigger volumes, the autopilot's and the traffic's rays), and the pause menu's switch hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "content/buses.h"
#include "platform/physics.h"
#include "tests/flow/ghost_fixture.h"

namespace {

float angle_between(Quat a, Quat b) { return 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))); }

// Every shipped level: passenger stops, police stops with their traffic, the hotels and their
// valets, the courses with their hazards.
class GhostOnLevel : public GhostTest, public ::testing::WithParamInterface<int> {};

TEST_P(GhostOnLevel, FollowsTheKeptRunAndChangesNothingOfTheRunBesideIt) {
    const int level = GetParam();
    KeptGhosts kept;
    const std::vector<GhostFrame> first = fresh_autopilot_run(level, kept);
    for (const GhostFrame& frame : first) ASSERT_FALSE(frame.ghost) << "no ghost before a best run is kept";
    ASSERT_NE(kept.find(level + 1, 1), nullptr);
    KeptGhosts kept_first = kept;

    // The next run drives the same line: the bus goes through its ghost the whole way.
    const std::vector<GhostFrame> second = fresh_autopilot_run(level, kept);
    ASSERT_EQ(second.size(), first.size()) << "the ghost held nothing up";
    float worst_m = 0.0f, worst_rad = 0.0f;
    for (size_t i = 0; i < first.size() && !first[i].is_over; ++i) {
        ASSERT_TRUE(second[i].ghost) << "frame " << i;
        float off_m = glm::length(*second[i].ghost - first[i].bus);
        float off_rad = angle_between(second[i].ghost_rotation, first[i].bus_rotation);
        // The bus put somewhere (a police stop's pull-over) on a frame without a physics step
        // stands at two poses at one running time: the ghost may be there a frame early.
        const bool placed_next = i + 1 < first.size() && glm::length(first[i + 1].bus - first[i].bus) > 1.0f;
        if (placed_next) {
            off_m = std::min(off_m, glm::length(*second[i].ghost - first[i + 1].bus));
            off_rad = std::min(off_rad, angle_between(second[i].ghost_rotation, first[i + 1].bus_rotation));
        }
        worst_m = std::max(worst_m, off_m);
        worst_rad = std::max(worst_rad, off_rad);
        ASSERT_EQ(second[i].bus, first[i].bus) << "frame " << i << ": the run beside the ghost is the run without it";
    }
    EXPECT_LE(worst_m, 0.0101f) << "the ghost stays within a centimetre of the recorded bus";
    EXPECT_LE(worst_rad, 0.0051f);
    const PoseTrack& path = *kept_first.find(level + 1, 1);
    EXPECT_LT(float(path.samples().size()) / path.duration_s(), 6.0f) << "a lean path: poses where they are needed";
    // Once its run has ended the ghost waits where the bus was as the level's ending began.
    const auto ending = std::find_if(first.begin(), first.end(), [](const GhostFrame& f) { return f.is_over; });
    ASSERT_NE(ending, first.end());
    ASSERT_TRUE(second.back().ghost);
    EXPECT_LT(glm::length(*second.back().ghost - ending->bus), 1e-4f);
    EXPECT_EQ(kept.find(level + 1, 1)->samples().size(), kept_first.find(level + 1, 1)->samples().size())
        << "a tie keeps the earlier run";
}

TEST_P(GhostOnLevel, AGhostAheadOnTheLineTriggersNothingAndNothingSeesIt) {
    const int level = GetParam();
    KeptGhosts kept;
    const std::vector<GhostFrame> alone = fresh_autopilot_run(level, kept);
    // Eight seconds ahead, the ghost stands in each bay, at the police stop and before the hotel
    // before the bus comes, in the traffic's and the autopilot's way, and waits where its run
    // ended as the bus drives into it.
    PoseTrack ahead;
    for (const PoseSample& sample : kept.find(level + 1, 1)->samples())
        if (sample.time_s > 8.0f) ahead.add({sample.time_s - 8.0f, sample.position, sample.rotation});
    kept.keep(1, completed_run(level + 1), ahead);
    const std::vector<GhostFrame> beside = fresh_autopilot_run(level, kept);
    ASSERT_EQ(beside.size(), alone.size());
    bool drove_into_it = false;
    for (size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(beside[i].bus, alone[i].bus) << "frame " << i;
        const bool moving = i > 0 && beside[i].bus != beside[i - 1].bus;
        drove_into_it |= moving && beside[i].ghost && glm::length(*beside[i].ghost - beside[i].bus) < 1.0f;
    }
    EXPECT_TRUE(drove_into_it) << "the bus drove into the waiting ghost";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GhostOnLevel, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

// A run driven off the road and put back on it by the Reset button: the ghost jumps back with
// it rather than gliding across the verge, and a stop keeps hardly any poses.
TEST_F(GhostTest, FollowsAJumpBackToTheRoadAndKeepsAStopInAFewPoses) {
    struct Seen {
        std::vector<Vec3> bus, ghost;
        size_t poses_after_first_stand = 0, poses_after_second_stand = 0;
        float reset_moved_m = 0.0f;
    };
    // Each run on a fresh start of the game, so the runs' frames line up step for step.
    auto play = [](KeptGhosts& kept, int extra_frames) {
        Seen seen;
        const std::unique_ptr<Engine> started = start_fresh(0, 1, kept);
        Engine& fresh = *started;
        EXPECT_TRUE(fresh.press_button(*fresh.find_by_name("OkButton")));
        SceneObject& driven = *fresh.find_by_name("Bus 1");
        auto drive = [&](DriveInput input, float seconds) {
            fresh.services().held_drive = input;
            for (int i = 0; i < static_cast<int>(seconds / kDt_s); ++i) {
                fresh.step(kDt_s);
                seen.bus.push_back(driven.position());
                SceneObject* ghost = ghost_of(fresh);
                seen.ghost.push_back(ghost && ghost->is_shown() ? ghost->position() : Vec3(-1e6f));
            }
        };
        auto poses = [&] { return fresh.find_service<RunTrackSource>()->run_track().samples().size(); };
        drive({1.0f, 0.7f, false}, 3.0f);
        drive({-1.0f, 0.0f, false, true}, 2.0f);  // brought to a stand off the road
        drive({}, extra_frames * kDt_s + kDt_s * 0.5f);  // the reset falls on each phase of the steps
        const Vec3 off_road = driven.position();
        EXPECT_TRUE(fresh.press_button(*fresh.find_by_name("ResetButton")));
        drive({}, 3.0f);  // standing on the road
        seen.poses_after_first_stand = poses();
        drive({}, 3.0f);
        seen.poses_after_second_stand = poses();
        seen.reset_moved_m = flat_distance(off_road, driven.position());
        drive({1.0f, 0.0f, false}, 2.0f);
        fresh.find_first<GameplayScript>()->complete_now();
        step_frames(fresh, 2, kDt_s);
        kept = kept_ghosts(fresh);
        return seen;
    };
    // Six frames of 1/60 s hold five physics steps: one of them has none.
    for (int extra_frames = 0; extra_frames < 6; ++extra_frames) {
        SCOPED_TRACE(std::to_string(extra_frames) + " frames later");
        KeptGhosts kept;
        const Seen first = play(kept, extra_frames);
        EXPECT_GT(first.reset_moved_m, 3.0f) << "the reset put the bus back on the road";
        EXPECT_LE(first.poses_after_second_stand - first.poses_after_first_stand, 2u) << "three seconds standing still";
        const Seen second = play(kept, extra_frames);
        ASSERT_EQ(second.ghost.size(), first.bus.size());
        // A reset before a frame without a step puts the bus at two poses at one running time:
        // there the ghost may be where the bus is a frame later, never anywhere between.
        float worst_m = 0.0f;
        int frames_early = 0;
        for (size_t i = 0; i < first.bus.size(); ++i) {
            const float off_m = glm::length(second.ghost[i] - first.bus[i]);
            const bool is_next = i + 1 < first.bus.size() && glm::length(second.ghost[i] - first.bus[i + 1]) <= 0.0101f;
            if (off_m > 0.0101f && is_next) ++frames_early;
            else worst_m = std::max(worst_m, off_m);
        }
        EXPECT_LE(worst_m, 0.0101f) << "never gliding across the verge";
        EXPECT_LE(frames_early, 1);
    }
}

// Each visual under `root` by where it sits on the bus and its shape and size.
std::vector<std::tuple<Vec3, int, Vec3>> looks_of(const SceneObject& root) {
    std::vector<std::tuple<Vec3, int, Vec3>> looks;
    const glm::mat4 to_bus = glm::inverse(root.world_matrix());
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* visual = dynamic_cast<const Visual*>(c.get()))
                looks.emplace_back(Vec3(to_bus * o.world_matrix()[3]), static_cast<int>(visual->shape), visual->size);
        for (const SceneObject* child : o.children()) visit(*child);
    };
    visit(root);
    return looks;
}

TEST_F(GhostTest, TheGhostIsTheBusesLooksSeeThroughWithNothingSolidOrSensing) {
    start_level(0);
    const SceneObject& container = object("Ghost");
    ASSERT_EQ(container.child_count(), static_cast<size_t>(kBusCount));
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        const SceneObject& ghost_bus = *container.child(static_cast<size_t>(number - 1));
        EXPECT_EQ(ghost_bus.name(), "Ghost Bus " + std::to_string(number));
        EXPECT_EQ(looks_of(ghost_bus), looks_of(build_showcase_bus(engine, nullptr, number))) << "the garage's bus";
        std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
            EXPECT_EQ(o.get<Collider>(), nullptr) << o.name();
            EXPECT_EQ(o.get<RigidBody>(), nullptr) << o.name();
            for (const auto& c : o.components())
                if (auto* visual = dynamic_cast<const Visual*>(c.get())) {
                    EXPECT_LE(visual->colour.a, 0.5f) << o.name() << ": at most half opaque";
                    EXPECT_FALSE(visual->casts_shadow) << o.name();
                }
            for (const SceneObject* child : o.children()) check(*child);
        };
        check(ghost_bus);
        ASSERT_NE(ghost_bus.get<MapMark>(), nullptr);
        EXPECT_TRUE(ghost_bus.get<MapMark>()->shows_heading) << "a second vehicle on the minimap";
        EXPECT_FALSE(ghost_bus.is_shown_self());
    }
}

TEST_F(GhostTest, TheGhostIsOfTheSameBusAndWaitsForTheObjective) {
    autopilot_run(0, 2);
    ASSERT_NE(kept_path(1, 2), nullptr);

    start_level(0, 1);
    run_s(2.0f);
    EXPECT_EQ(ghost(), nullptr) << "bus 1 has no kept run of its own";
    start_level(0, 2);
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(ghost()->name(), "Ghost Bus 2");
    const Vec3 start = kept_path(1, 2)->samples().front().position;
    run_s(3.0f);  // reading the objective
    expect_near(ghost()->position(), start, 1e-4f);
    confirm_objective();
    run_s(1.0f);
    expect_near(ghost()->position(), kept_path(1, 2)->at(1.0f).position, 1e-4f);
    // Paused: the time scale stands still, and so does the ghost.
    press("PauseButton");
    const Vec3 paused_at = ghost()->position();
    step_frames(engine, 30, kDt_s);
    EXPECT_EQ(ghost()->position(), paused_at);
}

TEST_F(GhostTest, ThePauseMenusSwitchHidesTheGhostAndStaysAsSetThroughARestart) {
    autopilot_run(0);
    start_level(0);
    confirm_objective();
    run_s(1.0f);
    EXPECT_TRUE(is_ghost_shown()) << "on until first switched off";
    press("PauseButton");
    EXPECT_EQ(object("GhostButton").get<UiButton>()->label, "Ghost: On");
    const uint64_t clicks = static_cast<uint64_t>(plays_of("buttonclick"));
    press("GhostButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(object("GhostButton").get<UiButton>()->label, "Ghost: Off");
    EXPECT_EQ(static_cast<uint64_t>(plays_of("buttonclick")), clicks + 1);
    EXPECT_FALSE(is_ghost_shown()) << "hidden at once, behind the pause dialog";
    EXPECT_EQ(stored(keys::kGhostShown), 0);

    press("PauseRestartButton");
    step_frames(engine, 2, kDt_s);
    confirm_objective();
    run_s(1.0f);
    EXPECT_FALSE(is_ghost_shown()) << "still off after the restart";
    press("PauseButton");
    EXPECT_EQ(object("GhostButton").get<UiButton>()->label, "Ghost: Off");
    press("GhostButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_TRUE(is_ghost_shown());
    EXPECT_EQ(stored(keys::kGhostShown), 1);
}

TEST(GhostSwitchStore, TheSwitchIsKeptForTheNextStartOfTheGame) {
    TempDir dir;
    const std::string store = dir.file("settings.db");
    for (const bool switch_it : {true, false}) {
        EngineOptions options;
        options.store_path = store;
        Engine engine(std::move(options));
        engine.store().set_int(keys::kCurrentLevel, 0);
        engine.load_scene_now(scenes::kLevel1);
        step_frames(engine, 1);
        ASSERT_TRUE(engine.press_button(*engine.find_by_name("OkButton")));
        step_frames(engine, 1);
        ASSERT_TRUE(engine.press_button(*engine.find_by_name("PauseButton")));
        step_frames(engine, 1);
        UiButton* button = engine.find_by_name("GhostButton")->get<UiButton>();
        EXPECT_EQ(button->label, switch_it ? "Ghost: On" : "Ghost: Off");
        if (switch_it) {
            ASSERT_TRUE(engine.press_button(button->object()));
        }
    }
}

}  // namespace
