// Reading level files: every kind of problem is one line "FILE:LINE:COLUMN: PATH: what is wrong"
// at the value's own line and column, a file with any problem yields no plan, and a good file
// places its pieces, its start and its route where it says.
#include <gtest/gtest.h>

#include "content/level_file.h"
#include "content/level_file_limits.h"
#include "content/level_route.h"
#include "courses/hammer_swing.h"
#include "effects/rotate.h"
#include "platform/autopilot.h"
#include "tests/support/test_support.h"

namespace {

// A kind for these tests only, reading one setting of every sort through PieceSettings.
PiecePlan parse_test_marker(PieceSettings& settings, const PieceSite&, const Road&) {
    // The values read are dropped, since the tests need just the reads: reading a setting is what
    // checks it and files a problem such as "9 is out of range (1 to 5)". A setting whose read is
    // removed here turns into an unknown key in the test files that use it.
    settings.required_number("radius_m", 0.0f, 10.0f);
    settings.integer("count", 1, 1, 5);
    settings.flag("lit", false);
    settings.text("colour", "red", {"red", "green"});
    settings.required_text("label");
    settings.ground_points("path", 2);
    settings.numbers("speeds", 0.0f, 100.0f);
    // A sub-table keeps its own account of which keys were read, so it needs its own
    // report_unread() after its last read. That call is what turns heigth_m under [piece.extra]
    // into an unknown key; called before number(), it would come too early to know that height_m
    // is wanted.
    PieceSettings extra = settings.table("extra");
    extra.number("height_m", 1.0f, 0.0f, 5.0f);
    extra.report_unread();
    // The builder does nothing, as these levels are about parsing and placing. The 10 is the room
    // a marker asks for: markers at 50 m and 56 m are refused with "6 m apart, needs 10 m", so
    // test files that must load keep their markers at least that far apart.
    return {[](PieceContext&) {}, 10.0f, false};
}
// Registering at namespace scope makes the kind known before a test runs, so parse_level finds it
// by the name a file gives in its kind setting.
BUSDRIVE_REGISTER_PIECE("test_marker", parse_test_marker);

// Another, which notes the side roads its builder is shown.
std::vector<SideRoad> g_side_roads_seen;
PiecePlan parse_test_probe(PieceSettings&, const PieceSite&, const Road&) {
    // The lambda runs when build_level builds the piece, not while the file is parsed. It writes
    // to a global, so a test that reads the list has to clear it before building.
    return {[](PieceContext& ctx) { g_side_roads_seen = ctx.side_roads(); }, 0.0f, false};
}
BUSDRIVE_REGISTER_PIECE("test_probe", parse_test_probe);

// A road of 200 m: north 100 m, then east 100 m. Ground: x and z from -120 to 220.
constexpr const char* kHead =
    "theme = \"grass\"\n"
    "[road]\n"
    "points = [[0, 0], [0, 100], [100, 100]]\n";

// A marker with its required settings, at line 4 onwards when it follows kHead.
std::string marker(const std::string& more) { return "[[piece]]\nkind = \"test_marker\"\nradius_m = 2\nlabel = \"a\"\n" + more; }

struct BadFile {
    // Also becomes the test's name, with characters other than letters and digits turned into
    // underscores, so two rows must differ in more than spaces or punctuation.
    const char* what;
    std::string text;
    const char* line;
    // Defaults to false, so rows that expect an exact line can leave it out.
    bool starts_only = false;  // the line goes on (a list that grows as kinds are added)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadFile. Without it a failure would print the struct's raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.what; }

// Some numbers can be worked out. The sharp turn heads north, then along (10, -100), which is 180
// less about 5.7 degrees, so 174. The bay at [30, 40] is 30 m from the centre line, less 6 m of
// half road width: 24 m off. The terminal bay stands 3 m out in its lane plus 9 m of offset, 12 m
// in all, so 6 m off. The ground's limits are the road's extent, 0 to 100 on both axes, widened by
// 120 m.
const BadFile kBadFiles[] = {
    {"syntax", std::string(kHead) + "[scenery\n", "t.toml:4:9: syntax: Error while parsing table header: expected ']', saw '\\n'"},
    {"unknown top-level key", std::string("colour = 3\n") + kHead, "t.toml:1:1: colour: unknown key"},
    {"unknown road key", std::string(kHead) + "widht_m = 10\n", "t.toml:4:1: road.widht_m: unknown key"},
    {"theme of the wrong type", "theme = 3\n[road]\npoints = [[0, 0], [0, 100]]\n", "t.toml:1:9: theme: expected a text in quotes"},
    {"theme not offered", "theme = \"snow\"\n[road]\npoints = [[0, 0], [0, 100]]\n",
     "t.toml:1:9: theme: \"snow\" is not one of grass, dry_grass, sand"},
    {"no theme", "[road]\npoints = [[0, 0], [0, 100]]\n", "t.toml:1:1: theme: missing (one of grass, dry_grass, sand)"},
    {"no road", "theme = \"sand\"\n", "t.toml:1:1: road: missing (a [road] table with points)"},
    {"one road point", "theme = \"sand\"\n[road]\npoints = [[0, 0]]\n", "t.toml:3:10: road.points: needs at least 2 points, has 1"},
    {"repeated road point", "theme = \"sand\"\n[road]\npoints = [[0, 0], [0, 50], [0, 50]]\n",
     "t.toml:3:10: road.points: points[2] repeats points[1]"},
    {"sharp turn", "theme = \"sand\"\n[road]\npoints = [[0, 0], [0, 100], [10, 0]]\n",
     "t.toml:3:10: road.points: the road turns by 174 degrees at points[1] (at most 135)"},
    {"bends too close", "theme = \"sand\"\n[road]\npoints = [[0, 0], [0, 100], [30, 100], [30, 200]]\n",
     "t.toml:3:10: road.points: the stretch from points[1] to points[2] is 30 m, too short for its bends (needs 54 m)"},
    {"road width out of range", std::string(kHead) + "width_m = 100\n", "t.toml:4:11: road.width_m: 100 is out of range (4 to 40)"},
    {"seed of the wrong type", std::string(kHead) + "[scenery]\nseed = 1.5\n", "t.toml:5:8: scenery.seed: expected a whole number"},
    {"pieces not tables", std::string("piece = 3\n") + kHead, "t.toml:1:9: piece: expected [[piece]] tables"},
    {"piece beyond the road", std::string(kHead) + marker("at_m = 950\n"),
     "t.toml:8:8: piece[0].at_m: 950 is beyond the road's end (200 m)"},
    {"piece without a kind", std::string(kHead) + "[[piece]]\nat_m = 5\n", "t.toml:4:1: piece[0].kind: missing"},
    {"unknown piece kind", std::string(kHead) + "[[piece]]\nkind = \"stop_bus\"\nat_m = 5\n",
     "t.toml:5:8: piece[0].kind: unknown piece kind \"stop_bus\" (known: ", true},
    {"piece without a place", std::string(kHead) + marker(""), "t.toml:4:1: piece[0].at_m: missing (at_m or position)"},
    {"piece placed twice", std::string(kHead) + marker("at_m = 5\nposition = [0, 5]\n"),
     "t.toml:8:8: piece[0].at_m: give at_m or position, not both"},
    {"piece off the ground", std::string(kHead) + marker("position = [500, 5]\n"),
     "t.toml:8:12: piece[0].position: [500, 5] lies off the ground (x -120 to 220, z -120 to 220)"},
    {"side with a position", std::string(kHead) + marker("position = [5, 5]\nside = \"left\"\n"),
     "t.toml:9:8: piece[0].side: goes with at_m, not with position"},
    {"side not offered", std::string(kHead) + marker("at_m = 5\nside = \"up\"\n"),
     "t.toml:9:8: piece[0].side: \"up\" is not one of right, left, middle"},
    {"pieces overlapping", std::string(kHead) + marker("at_m = 50\n") + marker("at_m = 56\n"),
     "t.toml:13:8: piece[1].at_m: overlaps piece[0] (test_marker): 6 m apart, needs 10 m"},
    {"unknown piece setting", std::string(kHead) + marker("at_m = 5\nradius = 3\n"), "t.toml:9:1: piece[0].radius: unknown key"},
    {"required setting missing", std::string(kHead) + "[[piece]]\nkind = \"test_marker\"\nlabel = \"a\"\nat_m = 5\n",
     "t.toml:4:1: piece[0].radius_m: missing (a number from 0 to 10)"},
    {"number out of range", std::string(kHead) + marker("at_m = 5\ncount = 9\n"),
     "t.toml:9:9: piece[0].count: 9 is out of range (1 to 5)"},
    {"flag of the wrong type", std::string(kHead) + marker("at_m = 5\nlit = \"yes\"\n"),
     "t.toml:9:7: piece[0].lit: expected true or false"},
    {"text not offered", std::string(kHead) + marker("at_m = 5\ncolour = \"blue\"\n"),
     "t.toml:9:10: piece[0].colour: \"blue\" is not one of red, green"},
    {"point list malformed", std::string(kHead) + marker("at_m = 5\npath = [[1, 2], [3]]\n"),
     "t.toml:9:17: piece[0].path: expected a point [x, z] of two numbers"},
    {"number list malformed", std::string(kHead) + marker("at_m = 5\nspeeds = [10, \"fast\"]\n"),
     "t.toml:9:15: piece[0].speeds: expected numbers from 0 to 100"},
    {"sub-table of the wrong type", std::string(kHead) + marker("at_m = 5\nextra = 3\n"),
     "t.toml:9:9: piece[0].extra: expected a table"},
    {"unknown key in a sub-table", std::string(kHead) + marker("at_m = 5\n[piece.extra]\nheigth_m = 2\n"),
     "t.toml:10:1: piece[0].extra.heigth_m: unknown key"},
    {"route step without a distance", std::string(kHead) + "[[route]]\nspeed_kmh = 20\n",
     "t.toml:4:1: route[0].at_m: missing (where along the road the step comes)"},
    {"route step of the wrong type", std::string(kHead) + "[[route]]\nat_m = 20\nstop_s = \"long\"\n",
     "t.toml:6:10: route[0].stop_s: expected a number"},
    {"bay off the road", std::string(kHead) + "[[piece]]\nkind = \"stop_bay\"\nposition = [30, 40]\n",
     "t.toml:6:12: piece[0].position: the bay lies 24 m off the road; a bay must be on it"},
    {"bay pushed off the road", std::string(kHead) + "[[piece]]\nkind = \"terminal_bay\"\nat_m = 40\noffset_m = 9\n",
     "t.toml:7:12: piece[0].offset_m: the bay lies 6 m off the road; a bay must be on it"},
    {"side road beyond the road", std::string(kHead) + "[[side_road]]\nat_m = 300\npoints = [[-50, 300]]\n",
     "t.toml:5:8: side_road[0].at_m: 300 is beyond the road's end (200 m)"},
    {"side road without points", std::string(kHead) + "[[side_road]]\nat_m = 50\n",
     "t.toml:4:1: side_road[0].points: missing (the side road's [x, z] points after the junction)"},
    {"side road turning back", std::string(kHead) + "[[side_road]]\nat_m = 50\npoints = [[-60, 50], [0, 52]]\n",
     "t.toml:6:10: side_road[0].points: the road turns by 178 degrees at points[1] (at most 135) (points[0] is the junction)"},
    {"start beyond the road", std::string(kHead) + "[start]\nat_m = 300\n",
     "t.toml:5:8: start.at_m: 300 is beyond the road's end (200 m)"},
};

// Adds nothing to the base class but the parameter type and a suite name for the rows to be
// attached to.
class BadLevelFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadLevelFile, GivesOneLineAtTheValue) {
    const LevelLoad load = parse_level(GetParam().text, "t.toml");
    EXPECT_FALSE(load.plan);
    // Has to be an ASSERT: with no errors, front() below would be called on an empty list. The
    // lines found are printed, so a second, unexpected problem shows in the failure.
    ASSERT_EQ(load.errors.size(), 1u) << ::testing::PrintToString(load.error_lines());
    const std::string line = load.error_lines().front();
    // The wanted text's length sets how much of the line is compared. substr stops at the end of a
    // shorter line, so a line that is cut short fails the comparison and nothing is read past its
    // end.
    if (GetParam().starts_only) EXPECT_EQ(line.substr(0, std::string(GetParam().line).size()), GetParam().line);
    else EXPECT_EQ(line, GetParam().line);
}

// GoogleTest accepts just letters, digits and underscores in these names, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Problems, BadLevelFile, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string name = info.param.what;
    // "theme of the wrong type" becomes "theme_of_the_wrong_type". The cast to unsigned char is
    // needed because isalnum is undefined for negative values, which a plain char can hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(LevelFile, ReportsEveryProblemOfAFileInLineOrder) {
    const LevelLoad load = parse_level(std::string(kHead) + marker("at_m = 5\ncount = 0\nlit = 1\n") + "[start]\nat_m = -1\n",
                                       "t.toml");
    // Comparing whole vectors checks the order and the number of lines as well as their text.
    EXPECT_EQ(load.error_lines(), (std::vector<std::string>{"t.toml:9:9: piece[0].count: 0 is out of range (1 to 5)",
                                                            "t.toml:10:7: piece[0].lit: expected true or false",
                                                            "t.toml:12:8: start.at_m: -1 is out of range (0 to 100000)"}));
}

TEST(LevelFile, AFileThatCannotBeReadIsOneLine) {
    // The line starts with the bare file name, while the full path appears in the message. With no
    // text to point into, the place is given as 1:1.
    const LevelLoad load = load_level_file("/nonexistent/level99.toml");
    EXPECT_EQ(load.error_lines(),
              (std::vector<std::string>{"level99.toml:1:1: file: cannot be read (/nonexistent/level99.toml: No such file or directory)"}));
}

TEST(LevelFile, PlacesPiecesByDistanceSideAndOffsetOrByPosition) {
    // The three pieces stand well over the marker's 10 m apart, so no overlap is reported and the
    // plan exists.
    const LevelLoad load = parse_level(std::string(kHead) + marker("at_m = 50\n") + marker("at_m = 150\nside = \"left\"\noffset_m = 2\n") +
                                           marker("position = [40, 40]\nheading_deg = 45\n") + "[start]\nat_m = 20\n",
                                       "t.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    // Refers into load.plan, so load must outlive it.
    const std::vector<LevelPiece>& pieces = load.plan->pieces;
    ASSERT_EQ(pieces.size(), 3u);
    // North is +z and its right-hand side is +x, so the lane lies 3 m along x from the centre
    // line.
    EXPECT_EQ(pieces[0].site.position, Vec3(3.0f, 0.0f, 50.0f)) << "right-hand lane, facing north";
    EXPECT_FLOAT_EQ(pieces[0].site.heading_deg, 0.0f);
    // 150 m is 50 m into the east leg, at (50, 100) on the centre line. Left of east is +z, and
    // the offset counts outwards from the lane: 3 + 2 = 5, giving z = 105.
    EXPECT_EQ(pieces[1].site.position, Vec3(50.0f, 0.0f, 105.0f)) << "5 m left of the centre line, facing east";
    EXPECT_FLOAT_EQ(pieces[1].site.heading_deg, 90.0f);
    EXPECT_FLOAT_EQ(pieces[1].site.along_m, 150.0f);
    // A position is taken as written, with no shift into a lane, and the heading is the file's own
    // instead of the road's.
    EXPECT_EQ(pieces[2].site.position, Vec3(40.0f, 0.0f, 40.0f));
    EXPECT_FLOAT_EQ(pieces[2].site.heading_deg, 45.0f);
    // (40, 40) is 40 m from the north leg and 60 m from the east leg, so the north leg wins and
    // the distance along it is z = 40.
    EXPECT_FLOAT_EQ(pieces[2].site.along_m, 40.0f) << "the nearest road point orders its steps";
    EXPECT_EQ(level_start_position(*load.plan), Vec3(3.0f, 0.3f, 20.0f)) << "starts in the right-hand lane";
}

// The derived route slows before the bend and takes it on the right-hand lane's arc (radius 18
// about one centre, its points in order round it), a file's [[route]] step falls in by its
// distance, and the route ends at the end of the road.
TEST(LevelFile, RouteFollowsTheLaneWithTheFilesOwnStepsInOrder) {
    // The step at 150 m lies on the east leg, beyond the bend, so it must come between the end of
    // the arc and the end of the road.
    const LevelLoad load = parse_level(std::string(kHead) + "[[route]]\nat_m = 150\nstop_s = 2\npress = \"Horn\"\n", "t.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    Engine engine;
    const AutopilotRoute& route = *build_level(engine, nullptr, *load.plan, "Level").get<AutopilotRoute>();
    // Six steps are the slowing point, at least three on the arc, the file's own step and the
    // road's end. The check also keeps last - 2 from wrapping round, since size_t is unsigned.
    ASSERT_GE(route.steps.size(), 6u);
    // Steps after the arc are counted back from the end, so the test does not depend on how many
    // points the arc has.
    const size_t last = route.steps.size() - 1;
    EXPECT_LT(glm::length(route.steps[0].point - Vec3(3, 0, 61)), 0.01f) << "slowing down from here";
    // The two lanes would cross at (3, 97). An arc of radius 18 turning through a right angle
    // touches each lane 18 m from there: at z = 97 - 18 = 79 on the first and x = 3 + 18 = 21 on
    // the second.
    EXPECT_LT(glm::length(route.steps[1].point - Vec3(3, 0, 79)), 0.01f) << "the arc leaves the lane here";
    EXPECT_LT(glm::length(route.steps[last - 2].point - Vec3(21, 0, 97)), 0.01f) << "and joins the next lane here";
    const Vec3 centre{21, 0, 79};
    // Below zero, so that the first angle, which is about 0, passes the strict comparison.
    float previous_angle = -1.0f;
    for (size_t i = 1; i <= last - 2; ++i) {
        const Vec3 from_centre = route.steps[i].point - centre;
        EXPECT_NEAR(glm::length(from_centre), Road::kBendLaneRadius_m, 0.01f) << i;
        // The start lies at (-18, 0) from the centre in x and z, giving atan2(0, 18) = 0, and the
        // end at (0, 18), giving a quarter turn. Negating x keeps the range clear of the jump at
        // half a turn, so growing angles mean points in order.
        const float angle = std::atan2(from_centre.z, -from_centre.x);  // 0 at the arc's start, growing round it
        EXPECT_GT(angle, previous_angle) << i;
        previous_angle = angle;
        EXPECT_FLOAT_EQ(route.steps[i].speed_kmh, 24.0f) << i;
    }
    // 150 m along is (50, 100) on the centre line; right of east is -z, so the lane is at z = 97.
    EXPECT_LT(glm::length(route.steps[last - 1].point - Vec3(50, 0, 97)), 0.01f);
    EXPECT_EQ(route.steps[last - 1].press, "Horn");
    EXPECT_FLOAT_EQ(route.steps[last - 1].stop_s, 2.0f);
    EXPECT_LT(glm::length(route.steps[last].point - Vec3(100, 0, 97)), 0.01f) << "standing at the road's end";
}

// Missions chain in file order: only the first is shown at the start, whatever its kind.
TEST(LevelFile, OnlyTheFirstMissionIsShownAtTheStart) {
    struct Case {
        std::string pieces;
        bool stop_shown, terminal_shown;
    };
    // In the first file the terminal bay comes second and must start hidden; in the second file
    // the same piece comes first and must start shown. Its place in the order decides, not its
    // kind.
    const Case cases[] = {
        {"[[piece]]\nkind = \"stop_bay\"\nat_m = 50\n[[piece]]\nkind = \"terminal_bay\"\nat_m = 150\n", true, false},
        {"[[piece]]\nkind = \"terminal_bay\"\nat_m = 150\n", false, true},
    };
    for (const Case& c : cases) {
        const LevelLoad load = parse_level(std::string(kHead) + c.pieces, "t.toml");
        ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
        // A fresh engine for each case keeps the earlier case's level out of the next one.
        Engine engine;
        SceneObject& root = build_level(engine, nullptr, *load.plan, "Level");
        SceneObject* stop = root.child("StopBay");
        SceneObject* terminal = root.child("TerminalBay");
        // The second file has no stop bay, so child() gives null there; the test for null makes
        // that count as not shown.
        EXPECT_EQ(stop && stop->is_shown_self(), c.stop_shown) << c.pieces;
        // Both files have a terminal bay, so a missing one ends the test here, before the pointer
        // is used.
        ASSERT_NE(terminal, nullptr);
        EXPECT_EQ(terminal->is_shown_self(), c.terminal_shown) << c.pieces;
    }
}

// A side road is built with its own road and scenery, the road's scenery keeps off it, pieces
// are shown it, and the ground and the pieces' ground check take it in.
TEST(LevelFile, SideRoadLeavesTheRoadAtItsJunction) {
    // The side road's points leave out the junction, which is worked out from at_m. The probe at x
    // = -240 is accepted because the ground now reaches 120 m past the side road's end at -150, to
    // -270; with the main road alone it would stop at -120.
    const LevelLoad load = parse_level(std::string(kHead) +
                                           "[[side_road]]\nat_m = 50\npoints = [[-150, 50]]\n"
                                           "[[piece]]\nkind = \"test_probe\"\nposition = [-240, 55]\n",
                                       "t.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    ASSERT_EQ(load.plan->side_roads.size(), 1u);
    const SideRoad& side_road = load.plan->side_roads.front();
    EXPECT_FLOAT_EQ(side_road.junction_m, 50.0f);
    EXPECT_EQ(side_road.road.points().front(), Vec3(0.0f, 0.0f, 50.0f));
    // From the junction (0, 50) to (-150, 50), which shows that the junction was put in as the
    // first point.
    EXPECT_FLOAT_EQ(side_road.road.length_m(), 150.0f);

    Engine engine;
    // Emptied first, so that the count below can come just from this build's probe.
    g_side_roads_seen.clear();
    SceneObject& root = build_level(engine, nullptr, *load.plan, "Level");
    EXPECT_EQ(g_side_roads_seen.size(), 1u);
    int segments = 0, trees_by_the_side_road = 0;
    // The walk covers the engine's objects, so those outside this level's root are skipped.
    engine.for_each_object([&](SceneObject& object) {
        if (!root.is_ancestor_of(object)) return;
        // The comparison adds 1 or 0.
        segments += object.name() == "Road Segment";
        if (object.name() != "Tree") return;
        const float to_side_road = side_road.road.distance_to(object.position());
        const float to_road = load.plan->road.distance_to(object.position());
        // The nearer of the two roads counts, so this holds main road trees off the side road and
        // side road trees off the main one, around the junction too.
        EXPECT_GE(std::min(to_side_road, to_road), 9.0f) << "a tree on a road";
        // A main road tree close to the junction can also lie within 16 m of the side road, which
        // is why a handful of hits is not enough below.
        trees_by_the_side_road += to_side_road < 16.0f;
    });
    EXPECT_EQ(segments, 2 + 15 + 1) << "the road's two straights and the 15 pieces of its bend's arc, and the side road";
    EXPECT_GT(trees_by_the_side_road, 6) << "the side road has scenery of its own";
}

}  // namespace

namespace {
// A piece's `[piece.fields]` set behaviour fields by name on what the piece builds, with one line
// at load for a class or field the game does not have and for a value of the wrong type.
TEST(LevelFileFields, SetFieldsOfWhatAPieceBuildsByName) {
    const std::string windmill = "[[piece]]\nkind = \"windmill\"\nat_m = 60\nside = \"left\"\noffset_m = 12\n";
    // The quotes make rotate.speed a single key. Unquoted, TOML would read it as a table named
    // rotate holding speed.
    const LevelLoad load = parse_level(std::string(kHead) + windmill + "[piece.fields]\n\"rotate.speed\" = 3.5\n", "t.toml");
    ASSERT_TRUE(load.plan) << load.error_lines().front();
    Engine engine;
    // Has to exist before build_level runs, to catch what the build logs.
    LogCapture log;
    SceneObject& root = build_level(engine, nullptr, *load.plan, "Level");
    // Stays at 0 if no rotate is found below the root, and the check then fails.
    float speed = 0.0f;
    engine.for_each_object([&](SceneObject& object) {
        if (root.is_ancestor_of(object))
            if (const auto* turning = object.get<rotate>()) speed = turning->speed;
    });
    EXPECT_FLOAT_EQ(speed, 3.5f);
    // The message is put together only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    // A bad name is reported at the key, column 1. A bad value is reported at the value: the
    // quoted key takes 14 columns and " = " three more, so "fast" starts at column 18.
    const std::pair<const char*, const char*> bad[] = {
        {"\"Nothing.speed\" = 1\n", "t.toml:10:1: piece[0].fields.Nothing.speed: expected \"Class.field\" naming a behaviour class"},
        {"\"rotate.nope\" = 1\n", "t.toml:10:1: piece[0].fields.rotate.nope: no such field of the class"},
        {"\"rotate.speed\" = \"fast\"\n", "t.toml:10:18: piece[0].fields.rotate.speed: value rejected: expected a number"},
    };
    for (const auto& [entry, line] : bad) {
        const LevelLoad broken = parse_level(std::string(kHead) + windmill + "[piece.fields]\n" + entry, "t.toml");
        ASSERT_EQ(broken.error_lines().size(), 1u) << entry;
        EXPECT_EQ(broken.error_lines().front(), line);
    }
}

// Every value is read and range-checked when the file loads, by the parser that sets it, so a
// level holding one that could not be set cannot be played; a class the piece does not build is a
// line of its own.
TEST(LevelFileFields, ValuesAreCheckedAtLoadWithTheirPlaceInTheFile) {
    const std::string hammer = "[[piece]]\nkind = \"hammer\"\nat_m = 20\n[piece.fields]\n";
    // nan and -inf are valid TOML numbers, so they get past the syntax and must be refused by the
    // field's own check. 1e308 fits a double but not a float, while -1e30 fits a float and fails
    // on the range. In the last row rotate is a real class with that field, but the hammer does
    // not build it, so the line points at the key.
    const std::pair<const char*, const char*> cases[] = {
        {"\"HammerSwing.period_s\" = nan\n", "t.toml:8:26: piece[0].fields.HammerSwing.period_s: value rejected: \"nan\" is not a finite number"},
        {"\"HammerSwing.period_s\" = -inf\n", "t.toml:8:26: piece[0].fields.HammerSwing.period_s: value rejected: \"-inf\" is not a finite number"},
        {"\"HammerSwing.phase_s\" = 1e308\n", "t.toml:8:25: piece[0].fields.HammerSwing.phase_s: value rejected: \"1e+308\" is too large for a number"},
        {"\"HammerSwing.amplitude_deg\" = -1e30\n", "t.toml:8:31: piece[0].fields.HammerSwing.amplitude_deg: value rejected: \"-1e+30\" is outside 40 to 85"},
        {"\"HammerSwing.period_s\" = 11.5\n", "t.toml:8:26: piece[0].fields.HammerSwing.period_s: value rejected: \"11.5\" is outside 12 to 40"},
        {"\"rotate.speed\" = 3.5\n", "t.toml:8:1: piece[0].fields.rotate.speed: class not built by this piece: the hammer piece builds HammerScript, HammerSwing"},
    };
    for (const auto& [entry, line] : cases) {
        const LevelLoad broken = parse_level(std::string(kHead) + hammer + entry, "t.toml");
        EXPECT_FALSE(broken.plan) << entry;
        ASSERT_EQ(broken.error_lines().size(), 1u) << entry;
        EXPECT_EQ(broken.error_lines().front(), line);
    }
    // 40 is the upper end of 12 to 40, and the range includes it.
    const LevelLoad fine = parse_level(std::string(kHead) + hammer + "\"HammerSwing.period_s\" = 40\n", "t.toml");
    ASSERT_TRUE(fine.plan) << fine.error_lines().front();
    Engine engine;
    LogCapture log;
    SceneObject& root = build_level(engine, nullptr, *fine.plan, "Level");
    // 40 has an exact float form, so plain equality is enough.
    EXPECT_EQ(root.get_in_children<HammerSwing>()->period_s, 40.0f) << "the range's end is in it";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}
}  // namespace

namespace {

// How deep a file nests is read without parsing it: dots in keys and headers and brackets of
// values count; dots in numbers, strings and comments do not.
TEST(LevelFileNesting, CountsTablesArraysAndDottedKeysOnly) {
    struct Case {
        const char* text;
        // Empty when the text stays within the limit; otherwise the place of the character that
        // first goes past it.
        std::optional<TextPlace> too_deep;  // at a limit of 3
    };
    // The cases fit this count: a plain key's value is at level 1, and a dot or an enclosing table
    // or array takes it one deeper. In a.b.c.d the third dot, column 6, leads to level 4. Under
    // [a.b] a key starts at level 3, so the dot in c.d is too deep. In x = [[[[1]]]] the outer
    // array is level 1 and the fourth bracket, column 8, opens level 4. A quoted "a.b.c.d" is one
    // part, and a comma in an inline table drops back to that table's level.
    const Case cases[] = {
        {"a.b.c = 1\n", std::nullopt},
        {"a.b.c.d = 1\n", TextPlace{1, 6}},
        {"[a.b]\nc = 1\n", std::nullopt},
        {"[a.b]\nc.d = 1\n", TextPlace{2, 2}},
        {"[[a.b.c]]\n", std::nullopt},
        {"[[a.b.c.d]]\n", TextPlace{1, 8}},
        {"x = [[1.5, 2.5], [3.5, 4.5, 5.5, 6.5]]\n", std::nullopt},
        {"x = [[[[1]]]]\n", TextPlace{1, 8}},
        {"x = {a = {b.c = 1}}\n", TextPlace{1, 12}},
        {"x = {a = 1, b.c = 2}\n", std::nullopt},
        {"x = \"a.b.c.d.e [[[[ {{{{\"\n", std::nullopt},
        {"x = '''\na.b.c.d.e = [[[[\n'''\n", std::nullopt},
        {"# a.b.c.d.e = [[[[\nx = 1\n", std::nullopt},
        {"\"a.b.c.d\".e = 1\n", std::nullopt},
        {"x = [\n  [\n    [\n      [1]]]]\n", TextPlace{4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TextPlace> found = first_too_deep(c.text, 3);
        // Ends the test on a mismatch, so that inside the if below both optionals are known to
        // hold a place.
        ASSERT_EQ(found.has_value(), c.too_deep.has_value());
        if (found) {
            EXPECT_EQ(found->line, c.too_deep->line);
            EXPECT_EQ(found->column, c.too_deep->column);
        }
    }
}

}  // namespace
