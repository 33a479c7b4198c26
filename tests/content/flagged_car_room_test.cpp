// Where a police stop's car stands at the end of its drive (driven on after its stop, or never
// caught), a bus that pulls out round it has the room to pull back into its lane before the next
// bay: a car parked at the kerb just short of the terminal's box would leave the longest bus no
// way into the box but backing up. Every shipped level with a police stop.
#include <gtest/gtest.h>

#include "game/road.h"
#include "missions/bay_outline.h"
#include "platform/path_mover.h"
#include "tests/flow/level1_fixture.h"

namespace {
constexpr float kBoxHalfLength_m = 9.5f;   // a bay's painted box, along the road
constexpr float kCarHalfLength_m = 2.7f;   // the longest flaggable car's
constexpr float kPullBackIn_m = 19.0f;     // a coach and a half: out round the car and back in line

class FlaggedCarRoom : public Level1Test, public ::testing::WithParamInterface<int> {};

TEST_P(FlaggedCarRoom, LeavesRoomBeforeTheNextBay) {
    start_level(GetParam());
    const Road& road = engine.find_first<LevelRoad>()->road;
    // Bays and cars still hidden behind earlier missions count too.
    std::vector<float> bays_m, car_ends_m;
    engine.for_each_object([&](SceneObject& object) {
        if (object.get<BayOutline>()) bays_m.push_back(road.along_nearest(object.position()));
        if (object.name() == "FlaggedCar")
            car_ends_m.push_back(road.along_nearest(object.get<PathMover>()->waypoints.back()) + kCarHalfLength_m);
    });
    for (const float car_end_m : car_ends_m) {
        for (const float bay_m : bays_m) {
            if (bay_m < car_end_m) continue;
            EXPECT_GE(bay_m - kBoxHalfLength_m - car_end_m, kPullBackIn_m)
                << "the car's front stands " << car_end_m << " m along, the bay's box begins at " << bay_m - kBoxHalfLength_m;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FlaggedCarRoom, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
}  // namespace
