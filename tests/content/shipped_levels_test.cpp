// The ten level files as the game ships them: each loads without a single error line, builds in
// a real engine without one, starts the bus on its road and keeps every piece on its ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/buses.h"
#include "content/course_kit.h"
#include "content/level_route.h"
#include "content/shipped_levels.h"
#include "courses/playercontroller.h"
#include "flow/gameplay_script.h"
#include "frontend/main_menu_script_new.h"
#include "game/game_keys.h"
#include "game/road.h"
#include "missions/challan_position_script.h"
#include "missions/parking_bay.h"
#include "platform/autopilot.h"
#include "platform/components.h"
#include "platform/physics.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"
#include "vehicle/guide_arrow_script.h"
#include "tests/support/test_support.h"

namespace {

bool on_ground(const GroundArea& ground, Vec3 point) {
    return point.x >= ground.low.x && point.x <= ground.high.x && point.z >= ground.low.z && point.z <= ground.high.z;
}

// The passenger bays and the pull-over box behind a flagged car: on the road, not the grass or
// the kerb, and painted a bus and a half long for the longest bus.
void every_box_is_on_the_road_and_fits_a_bus(Engine& engine, const Road& road) {
    float longest_bus_m = 0.0f;
    for (int number = 1; number <= kBusCount; ++number) longest_bus_m = std::max(longest_bus_m, bus_spec(number).size_m.z);
    int boxes = 0;
    engine.for_each_object([&](SceneObject& object) {
        const bool box = object.get<ParkingBay>() || object.get<ChallanPositionScript>();
        if (!box) return;
        ++boxes;
        const float box_half_width_m = 2.0f;
        EXPECT_LE(road.distance_to(object.position()), road.width_m() * 0.5f - box_half_width_m) << object.name();
    });
    int long_lines = 0;
    engine.for_each_object([&](SceneObject& object) {
        const Visual* paint = object.get<Visual>();
        if (paint && (object.name() == "Line" || object.name() == "BayLine") && paint->size.z >= 1.5f * longest_bus_m)
            ++long_lines;
    });
    EXPECT_GE(long_lines, 2 * boxes) << "each box's two long sides";
}


// Every post and pole standing beside the road (a solid that is slim and taller than a bus's
// wheels, without a body of its own) stands clear of the carriageway, its nearest side at least
// `kPostClear_m` off the road's edge, so a bus running along the kerb never catches one.
void every_post_stands_off_the_road(Engine& engine, const SceneObject& root, const std::vector<Road>& roads) {
    constexpr float kPostClear_m = 1.5f;
    engine.for_each_object([&](SceneObject& object) {
        const Collider* solid = object.get<Collider>();
        if (!root.is_ancestor_of(object) || !solid || solid->is_trigger || solid->attached_body()) return;
        const Vec3 size = solid->size * object.lossy_scale();
        const float footprint_m = std::max(size.x, size.z);
        if (footprint_m > 1.0f || size.y < 1.5f) return;
        const Vec3 at = object.transform_point(solid->centre);
        for (const Road& road : roads) {
            const float clear_m = road.distance_to(at) - footprint_m * 0.5f - road.width_m() * 0.5f;
            EXPECT_GE(clear_m, kPostClear_m) << object.name() << " at (" << at.x << ", " << at.z << ")";
        }
    });
}

// Every lake and drop lies off the road by at least the verge past which the hint says "Get back
// on the road", all round its edge: a bus that runs wide out of a bend, or swerves after ducking a
// hammer, is told before it drives in.
void every_lake_and_drop_lies_past_the_off_road_hint(Engine& engine, const SceneObject& root, const Road& road) {
    constexpr float kStep_m = 1.0f;
    engine.for_each_object([&](SceneObject& object) {
        const Collider* volume = object.get<Collider>();
        const bool lake_or_drop = object.tag() == tags::kWater || object.name() == "Drop";
        if (!root.is_ancestor_of(object) || !lake_or_drop || !volume) return;
        const Vec3 half = volume->size * 0.5f;
        float nearest_m = INFINITY;
        for (float x = -half.x; x <= half.x; x += kStep_m)
            for (float z = -half.z; z <= half.z; z += kStep_m)
                nearest_m = std::min(nearest_m, road.distance_to(object.transform_point(volume->centre + Vec3(x, 0.0f, z))));
        EXPECT_GE(nearest_m, road.width_m() * 0.5f + GuideArrowScript::kOffRoadVerge_m) << object.name();
    });
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, LoadsBuildsAndKeepsEverythingOnItsGround) {
    const LevelLoad& load = shipped_levels()[GetParam()];
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    const LevelPlan& plan = *load.plan;
    EXPECT_LE(plan.road.distance_to(plan.start.position), plan.road.width_m() * 0.5f) << "the start is on the road";
    const float start_m = plan.road.along_nearest(plan.start.position);
    EXPECT_LT(glm::length(plan.start.position - plan.road.lane_point(start_m)), 0.01f) << "in the right-hand lane";

    LogCapture log;
    Engine engine;
    // The bays hand their parked bus to the bodies under "Cars" and swap with the driving camera,
    // as in the gameplay scene.
    SceneObject& camera = engine.create("Main Camera");
    camera.add<ChaseCamera>();
    SceneObject& cars = engine.create(names::kCars);
    for (int number = 1; number <= kBusCount; ++number)
        engine.create("Bus " + std::to_string(number), &cars).add<RigidBody>().set_kinematic(true);
    // The points finish finds the gameplay scene's message when it starts.
    engine.create(names::kNotEnoughPoints).add<UiText>();
    const LevelScene scene{.driven_bus = cars.child(0), .buses = &cars, .chase_camera = &camera};
    SceneObject& root = build_level(engine, nullptr, plan, "Level", scene);
    step_frames(engine, 2);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    const GroundArea ground = level_ground_area(plan.road, plan.side_roads);
    for (const LevelPiece& piece : plan.pieces) EXPECT_TRUE(on_ground(ground, piece.site.position)) << piece.kind;
    engine.for_each_object([&](SceneObject& object) {
        if (root.is_ancestor_of(object)) {
            EXPECT_TRUE(on_ground(ground, object.position())) << object.name();
        }
    });
    every_box_is_on_the_road_and_fits_a_bus(engine, plan.road);
    every_post_stands_off_the_road(engine, root, {plan.road});
    every_lake_and_drop_lies_past_the_off_road_hint(engine, root, plan.road);
    // The autopilot's route ends standing at the end of the road.
    const AutopilotRoute* route = root.get<AutopilotRoute>();
    ASSERT_TRUE(route && !route->steps.empty());
    EXPECT_LT(glm::length(route->steps.back().point - plan.road.lane_point(plan.road.length_m())), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AllTen, ShippedLevel, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

// A player goes round a mine in the other lane and comes back once the bus is past it: a coin row
// in the mine's lane starts far enough on for that (a bus length past the mine and a lane change),
// or the player who swerved has already missed it.
// Each piece of `kind` in the shipped levels that load, with its level's number and plan.
void for_each_shipped_piece(const std::string& kind,
                            const std::function<void(int, const LevelPlan&, const LevelPiece&)>& visit) {
    for (int level = 0; level < kLevelCount; ++level) {
        const LevelLoad& load = shipped_levels()[level];
        if (!load.plan) continue;
        for (const LevelPiece& piece : load.plan->pieces)
            if (piece.kind == kind) visit(level + 1, *load.plan, piece);
    }
}

TEST(ShippedLevels, ACoinRowPastAMineInItsLaneLeavesRoomToComeBack) {
    constexpr float kRoomToComeBack_m = 30.0f;
    for_each_shipped_piece("mine", [&](int level, const LevelPlan& plan, const LevelPiece& mine) {
        const Road& road = plan.road;
        const float mine_side = site_offset_m(mine.site, road);
        for (const LevelPiece& row : plan.pieces) {
            const float past_m = row.site.along_m - mine.site.along_m;
            const bool same_lane = std::abs(site_offset_m(row.site, road) - mine_side) < Road::kLaneOffset_m;
            if (row.kind != "coins" || !same_lane || past_m <= 0.0f) continue;
            EXPECT_GE(past_m, kRoomToComeBack_m) << "level " << level << ": coins at " << row.site.along_m
                                                 << " m past the mine at " << mine.site.along_m << " m";
        }
    });
}

// A bus driven by hand comes out of a bend on the inside verge or pointing across the road: a
// course's first gate stands far enough past the end of the bend before it for the driver to line
// up with the road and pass between the posts (at 7 m past the bend's end, level 10's first gate
// had buses on the grass by its post and off the far verge after it).
TEST(ShippedLevels, ACoursesFirstGateStandsARunUpPastTheBendBeforeIt) {
    constexpr float kRunUp_m = 20.0f;
    for_each_shipped_piece("checkpoints", [&](int level, const LevelPlan& plan, const LevelPiece& gate) {
        const Road& road = plan.road;
        for (size_t bend = 1; bend + 1 < road.points().size(); ++bend) {
            const float past_m = gate.site.along_m - road.along_of_point(bend);
            const float arc_ends_m = road.bend_reach_m(bend, Road::kLaneOffset_m);
            if (past_m <= 0.0f || past_m > arc_ends_m + kRunUp_m * 2.0f) continue;
            EXPECT_GE(past_m - arc_ends_m, kRunUp_m) << "level " << level << ": the first gate at " << gate.site.along_m
                                                     << " m, " << past_m - arc_ends_m << " m past the end of the bend at "
                                                     << road.along_of_point(bend) << " m";
        }
    });
}

TEST(ShippedLevels, AreFoundInTheFolderBesideTheBinary) {
    ASSERT_TRUE(levels_folder());
    EXPECT_EQ(levels_folder()->filename(), "levels");
    for (int i = 0; i < kLevelCount; ++i) EXPECT_FALSE(is_level_broken(i)) << i;
}

}  // namespace

// Next on the complete dialog never opens a level whose file cannot be played: the player lands
// on the level list, where that level shows why it cannot be chosen. Here no file can be played
// (an empty level stands in for each), so the level after the first is one of them.
TEST(UnplayableLevel, NextGoesToTheLevelListInsteadOfLoadingIt) {
    play_level_file(nullptr);
    struct ShippedLevelsAfter {
        ~ShippedLevelsAfter() { play_shipped_levels(); }
    } restore;
    LogCapture log;
    Engine engine;
    start_scene(engine, scenes::kLevel1);
    ASSERT_TRUE(engine.press_button(*engine.find_by_name_quiet("OkButton")));
    step_frames(engine, 2);
    engine.find_first<GameplayScript>()->ShowGameComplete();
    step_frames(engine, 2);
    ASSERT_TRUE(engine.press_button(*engine.find_by_name_quiet("NextButton")));
    step_frames(engine, 3);

    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
    EXPECT_NE(engine.find_by_name_quiet("Level Title"), nullptr) << "the level list is open";
    EXPECT_NE(engine.find_by_name_quiet("Level 2 Unplayable"), nullptr) << "and shows why level 2 cannot be chosen";
    EXPECT_TRUE(log.has_error("level 2 cannot be played; back to the level list"));
    EXPECT_FALSE(MainMenuScriptNew::openLevelList) << "the next menu start opens as usual";
}

// Behind the briefing the bus stands at the start: nothing may be under it or touching it, so the
// player meets the level with no points yet, whichever bus (they differ in length) they chose.
TEST(ShippedLevels, NothingIsCollectedWhileTheBusWaitsAtTheStart) {
    for (int level = 0; level < kLevelCount; ++level) {
        for (int bus = 1; bus <= kBusCount; ++bus) {
            SCOPED_TRACE("level " + std::to_string(level + 1) + " bus " + std::to_string(bus));
            LogCapture log;
            Engine engine;
            start_scene(engine, scenes::kLevel1, level, bus);
            step_seconds(engine, 2.0f, 1.0f / 60.0f);
            EXPECT_EQ(playercontroller::coinscore, 0.0f);
        }
    }
}
