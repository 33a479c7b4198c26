// Bends are arcs a bus can follow: every line along the road (its edges, the centre line, the
// lanes) turns about one centre, the right-hand lane on the same radius whichever way the road
// turns, each arc meets its straights where they run, and the drawn road holds a bus on its
// lane's arc with room to spare. The road the game plays on is the one drawn, bends and all.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "content/level_file.h"
#include "game/road.h"
#include "platform/engine.h"

namespace {
constexpr float kWidth_m = 12.0f;
constexpr float kBusHalfWidth_m = 1.3f;
constexpr float kOffsets_m[] = {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f};

struct Bend {
    const char* name;
    Vec3 out;  // the way the road leaves the bend at (0, 0, 100), having come north
};
void PrintTo(const Bend& bend, std::ostream* out) { *out << bend.name; }

class RoadBend : public ::testing::TestWithParam<Bend> {
protected:
    const Road road{{{0, 0, 0}, {0, 0, 100}, Vec3(0, 0, 100) + normalised(GetParam().out) * 100.0f}, kWidth_m};

    // How far `point` lies from the straight line `offset_m` right of the centre line through
    // `from` heading `along`.
    static float off_line_m(Vec3 point, Vec3 from, Vec3 along, float offset_m) {
        const Vec3 right{along.z, 0.0f, -along.x};
        const Vec3 rel = point - (from + right * offset_m);
        return std::abs(glm::dot(rel, right));
    }
};

TEST_P(RoadBend, EveryLineTurnsAboutOneCentreAndMeetsItsStraights) {
    const Vec3 in{0, 0, 1}, out = normalised(GetParam().out);
    const std::vector<Vec3> lane = road.bend_arc(1, Road::kLaneOffset_m);
    ASSERT_GE(lane.size(), 3u);
    // The centre: on the lane arc's inner side, the lane's radius from where it leaves the straight.
    const float side = glm::dot(out, Vec3(1, 0, 0)) > 0.0f ? 1.0f : -1.0f;
    const Vec3 centre = lane.front() + Vec3(side * Road::kBendLaneRadius_m, 0, 0);
    for (float offset_m : kOffsets_m) {
        SCOPED_TRACE(offset_m);
        const std::vector<Vec3> arc = road.bend_arc(1, offset_m);
        ASSERT_GE(arc.size(), 3u);
        const float radius_m = glm::length(arc.front() - centre);
        for (const Vec3& point : arc) EXPECT_NEAR(glm::length(point - centre), radius_m, 0.01f) << "concentric";
        EXPECT_LT(off_line_m(arc.front(), {0, 0, 0}, in, offset_m), 0.01f) << "leaves the straight it came along";
        EXPECT_LT(off_line_m(arc.back(), {0, 0, 100}, out, offset_m), 0.01f) << "joins the straight it goes on along";
        if (offset_m == Road::kLaneOffset_m) {
            EXPECT_NEAR(radius_m, Road::kBendLaneRadius_m, 0.01f);
        }
    }
}

TEST_P(RoadBend, TheDrawnRoadHoldsABusOnItsLanesArc) {
    const Road drawn(road.rounded_line(), kWidth_m);
    for (const Vec3& point : road.bend_arc(1, Road::kLaneOffset_m))
        EXPECT_LT(drawn.distance_to(point), kWidth_m * 0.5f - kBusHalfWidth_m) << "the bus's side stays on the road";
    const std::vector<Vec3>& line = drawn.points();
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const float cosine = glm::dot(normalised(line[i] - line[i - 1]), normalised(line[i + 1] - line[i]));
        EXPECT_GT(cosine, std::cos(glm::radians(7.0f))) << "no corner at point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, RoadBend,
                         ::testing::Values(Bend{"RightAngleRight", {1, 0, 0}}, Bend{"RightAngleLeft", {-1, 0, 0}},
                                           Bend{"GentleRight", {1, 0, 1}}, Bend{"SharpLeft", {-1, 0, -0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's road for play (putting a lost bus back, the minimap) is the drawn one.
TEST(LevelRoad, IsTheRoadAsDrawnWithItsBends) {
    const LevelLoad load = parse_level("theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 100], [100, 100]]\n", "t.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    Engine engine;
    build_level(engine, nullptr, *load.plan, "Level");
    const Road& played = engine.find_first<LevelRoad>()->road;
    EXPECT_EQ(played.points(), load.plan->road.rounded_line());
    const Vec3 arc_middle = load.plan->road.bend_arc(1, 0.0f)[7];
    EXPECT_LT(played.distance_to(arc_middle), 0.01f) << "the middle of the bend's arc is on the played road's centre line";
}

// The nearest point of a road: a tie between two legs goes to the earlier one, a repeated point
// (a segment of no length) is harmless, height does not count, and the ends hold.
TEST(RoadNearest, FindsTheFirstNearestLegAndItsDistance) {
    const Road road{{{0, 0, 0}, {0, 0, 100}, {0, 0, 100}, {100, 0, 100}}, kWidth_m};
    struct Case {
        const char* name;
        Vec3 point;
        float along_m, distance_m;
    };
    const Case cases[] = {{"inside the corner, as near both legs", {50, 0, 50}, 50.0f, 50.0f},
                          {"beside the first leg, up in the air", {-4, 7, 30}, 30.0f, 4.0f},
                          {"beside the second leg", {60, 0, 103}, 160.0f, 3.0f},
                          {"before the start", {0, 0, -10}, 0.0f, 10.0f},
                          {"past the end", {130, 0, 140}, 200.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Road::Nearest nearest = road.nearest(c.point);
        EXPECT_NEAR(nearest.along_m, c.along_m, 1e-3f);
        EXPECT_NEAR(nearest.distance_m, c.distance_m, 1e-3f);
        EXPECT_EQ(nearest.along_m, road.along_nearest(c.point));
        EXPECT_EQ(nearest.distance_m, road.distance_to(c.point));
    }
    EXPECT_EQ(Road{}.nearest({1, 0, 1}).distance_m, INFINITY) << "no road is never near";
}
}  // namespace
