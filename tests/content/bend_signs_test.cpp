// A warning sign stands before every sharp bend: at the right-hand edge of the road, facing the
// driver coming up to it, its chevrons pointing the way the road turns, far enough before the
// bend's arc to brake, and never inside the bend before. Every sharp bend of the shipped levels
// has one.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "content/bend_signs.h"
#include "content/shipped_levels.h"
#include "platform/engine.h"

namespace {
constexpr float kWidth_m = 12.0f;

struct SignCase {
    const char* name;
    std::vector<Vec3> points;
    std::vector<const char*> chevrons;  // of each sign in road order
};
void PrintTo(const SignCase& c, std::ostream* out) { *out << c.name; }

class BendSigns : public ::testing::TestWithParam<SignCase> {
protected:
    std::vector<SceneObject*> build(const Road& road) {
        SceneObject& root = engine.create("Level");
        build_bend_signs(engine, root, road, {});
        std::vector<SceneObject*> signs;
        for (SceneObject* child : root.children())
            if (child->name() == "BendSign") signs.push_back(child);
        return signs;
    }
    static std::string chevrons_of(const SceneObject& sign) { return sign.child(0)->get<Text3D>()->text; }
    Engine engine;
};

TEST_P(BendSigns, StandBeforeEachSharpBendAtTheRightEdgeFacingTheDriver) {
    const Road road{GetParam().points, kWidth_m};
    const std::vector<SceneObject*> signs = build(road);
    ASSERT_EQ(signs.size(), GetParam().chevrons.size());
    float previous_arc_end_m = 0.0f;
    size_t bend = 1;
    for (size_t k = 0; k < signs.size(); ++k, ++bend) {
        const SceneObject& sign = *signs[k];
        EXPECT_EQ(chevrons_of(sign), GetParam().chevrons[k]);
        EXPECT_EQ(sign.child(1)->get<Text3D>()->text, "SLOW");
        const float along_m = road.along_nearest(sign.position());
        const Vec3 off_centre = sign.position() - road.point_at(along_m);
        EXPECT_GT(glm::dot(off_centre, road.right_at(along_m)), kWidth_m * 0.5f) << "off the road, on the right";
        EXPECT_LT(glm::dot(sign.forward(), road.direction_at(along_m)), -0.99f) << "its face toward the driver";
        while (road.bend_reach_m(bend, Road::kLaneOffset_m) < 1.0f) ++bend;  // a straight-on point
        const float arc_start_m = road.along_of_point(bend) - road.bend_reach_m(bend, Road::kLaneOffset_m);
        EXPECT_LE(along_m, arc_start_m - 20.0f) << "room to brake before the arc";
        EXPECT_GE(along_m, previous_arc_end_m) << "not inside the bend before";
        previous_arc_end_m = road.along_of_point(bend) + road.bend_reach_m(bend, Road::kLaneOffset_m);
    }
}

const SignCase kSignCases[] = {
    {"SquareRight", {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, {">>>"}},
    {"SquareLeft", {{0, 0, 0}, {0, 0, 100}, {-100, 0, 100}}, {"<<<"}},
    {"GentleKink", {{0, 0, 0}, {0, 0, 100}, {15, 0, 200}}, {}},
    {"RightThenLeftSoonAfter", {{0, 0, 0}, {0, 0, 100}, {70, 0, 100}, {70, 0, 200}}, {">>>", "<<<"}},
};
INSTANTIATE_TEST_SUITE_P(Roads, BendSigns, ::testing::ValuesIn(kSignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece's ground where the sign would stand (a bus stop's shelter at the kerb) moves the sign
// back along the road, clear of it, still before the bend; with no room it stays put.
TEST(BendSignsBesideAPiece, StandClearOfItsGround) {
    const Road road{{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, kWidth_m};
    const float wanted_m = bend_sign_places(road).at(0).along_m;
    const PieceContext::Clearing shelter{road.lane_point(wanted_m, kWidth_m * 0.5f + 1.0f), 6.0f};
    const std::vector<BendSignPlace> moved = bend_sign_places(road, {shelter});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_LT(moved[0].along_m, wanted_m - 6.0f);
    const Vec3 foot = road.lane_point(moved[0].along_m, kWidth_m * 0.5f + 1.3f);
    EXPECT_GT(glm::length(foot - shelter.centre), shelter.radius_m);
    const PieceContext::Clearing everywhere{road.point_at(50.0f), 200.0f};
    EXPECT_EQ(bend_sign_places(road, {everywhere}).at(0).along_m, wanted_m);
}

// A junction shortly before a bend keeps the sign off its crossing (the traffic-light piece keeps
// ground clear along the crossing road): the sign stands past the crossing, toward the bend it
// warns of, never on the approach to the crossing, where its chevrons would read as a turn there.
TEST(BendSignsBesideAPiece, StandPastAJunctionBeforeTheirBend) {
    const Road road{{{0, 0, 0}, {0, 0, 150}, {100, 0, 150}}, kWidth_m};
    constexpr float kJunction_m = 95.0f, kCrossingHalfWidth_m = kWidth_m * 0.5f;
    std::vector<PieceContext::Clearing> crossing;
    for (float x = -70.0f; x <= 70.0f; x += 10.0f) crossing.push_back({{x, 0.0f, kJunction_m}, 11.0f});
    const std::vector<BendSignPlace> places = bend_sign_places(road, crossing);
    ASSERT_EQ(places.size(), 1u);
    const float arc_start_m = road.along_of_point(1) - road.bend_reach_m(1, Road::kLaneOffset_m);
    EXPECT_GT(places[0].along_m, kJunction_m + kCrossingHalfWidth_m) << "past the crossing";
    EXPECT_LE(places[0].along_m, arc_start_m - 20.0f) << "room to brake before the arc";
}

// Ground reaching far back before the bend but ending short of it (a hotel and its forecourt) sends
// the sign forward to the nearest clear spot, not back past the whole piece.
TEST(BendSignsBesideAPiece, GoToTheNearestClearSpotEitherWay) {
    const Road road{{{0, 0, 0}, {0, 0, 170}, {-100, 0, 170}}, kWidth_m};
    const float wanted_m = bend_sign_places(road).at(0).along_m;
    const PieceContext::Clearing hotel{road.lane_point(wanted_m - 40.0f, kWidth_m * 0.5f + 10.0f), 42.0f};
    const std::vector<BendSignPlace> moved = bend_sign_places(road, {hotel});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_GT(moved[0].along_m, wanted_m) << "pushed back past the piece to " << moved[0].along_m;
    const Vec3 foot = road.lane_point(moved[0].along_m, kWidth_m * 0.5f + 1.3f);
    EXPECT_GT(glm::length(foot - hotel.centre), hotel.radius_m);
}

// No sharp bend of a shipped level goes without its sign.
TEST(BendSignsOfShippedLevels, EverySharpBendHasOne) {
    for (const LevelLoad& load : shipped_levels()) {
        ASSERT_TRUE(load.plan);
        const Road& road = load.plan->road;
        int sharp = 0;
        for (size_t i = 1; i + 1 < road.points().size(); ++i) {
            const Vec3 in = normalised(road.points()[i] - road.points()[i - 1]);
            const Vec3 out = normalised(road.points()[i + 1] - road.points()[i]);
            sharp += glm::dot(in, out) < std::cos(glm::radians(25.0f)) ? 1 : 0;
        }
        EXPECT_EQ(static_cast<int>(bend_sign_places(road).size()), sharp) << load.plan->file;
    }
}
}  // namespace
