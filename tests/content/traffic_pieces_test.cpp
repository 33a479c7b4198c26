// The traffic pieces in level files: what they refuse, with one line at the value, and what they
// build in a shipped level.
#include <gtest/gtest.h>

#include "content/level_file.h"
#include "game/guide_target.h"
#include "missions/challan_position_script.h"
#include "missions/enable_traffic_colliders.h"
#include "missions/traffic_light.h"
#include "missions/traffic_stop.h"
#include "missions/wheelrotation.h"
#include "tests/support/test_support.h"

namespace {

// North 400 m, then east 200 m.
constexpr const char* kHead =
    "theme = \"grass\"\n"
    "[road]\n"
    "points = [[0, 0], [0, 400], [200, 400]]\n";

std::string piece(const char* kind, const std::string& settings) {
    return std::string(kHead) + "[[piece]]\nkind = \"" + kind + "\"\n" + settings;
}

// One faulty level text and the exact error line it must give. `what` is both the printed
// parameter and, with its punctuation replaced, the test's name, so two entries may not share it.
struct BadPiece {
    const char* what;
    // Put together at run time by piece(), so it has to own its characters; the literals around it
    // can stay pointers.
    std::string text;
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const BadPiece& bad, std::ostream* out) { *out << bad.what; }

// Each text holds a single fault, as the test accepts exactly one error. The limits follow from
// the corner at 400 m: a car flagged at 100 m must stop 60 m short of it, at 340 m, which leaves
// 240 m to drive. The arc reaches 27 m either side, from 373 m to 427 m, so flaggable traffic from
// 300 m to 395 m ends inside it without passing the corner. A junction at 390 m has 10 m where 32
// m is asked.
const BadPiece kBadPieces[] = {
    {"a flagged car driving into the bend", piece("police_stop", "at_m = 100\ndrive_m = 300\n"),
     "t.toml:7:11: piece[0].drive_m: the car must stand 60 m before the next bend: at most 240 m here"},
    {"a flagged car too soon after a bend", piece("police_stop", "at_m = 420\ndrive_m = 60\n"),
     "t.toml:6:8: piece[0].at_m: the bus comes up to the car 33 m behind it, clear of the bend: at least 451 here"},
    {"a start line ahead of the car", piece("police_stop", "at_m = 100\nstart_line_m = 150\n"),
     "t.toml:7:16: piece[0].start_line_m: must lie at least 49 m behind at_m, or the bus halts the car before it sets off: "
     "at most 51"},
    {"a car model nobody builds", piece("police_stop", "at_m = 100\nmodel = \"tank\"\n"),
     "t.toml:7:9: piece[0].model: \"tank\" is not one of sedan, van, taxi, pickup, police"},
    {"traffic on too short a stretch", piece("traffic", "at_m = 100\nto_m = 110\n"),
     "t.toml:7:8: piece[0].to_m: must lie at least 20 m past at_m"},
    {"traffic the wrong way", piece("traffic", "at_m = 100\ndirection = \"sideways\"\n"),
     "t.toml:7:13: piece[0].direction: \"sideways\" is not one of oncoming, ahead"},
    {"too many cars", piece("traffic", "at_m = 100\ncars = 50\n"), "t.toml:7:8: piece[0].cars: 50 is out of range (1 to 20)"},
    {"flaggable traffic in the bus's lane", piece("traffic", "at_m = 100\nto_m = 300\ndirection = \"ahead\"\nflaggable = true\n"),
     "t.toml:9:13: piece[0].flaggable: only oncoming traffic that restarts can be flagged down as it passes the bus"},
    {"flaggable traffic round a bend", piece("traffic", "at_m = 300\nto_m = 500\nflaggable = true\n"),
     "t.toml:7:8: piece[0].to_m: flaggable traffic keeps to a straight stretch: a bend lies between at_m and to_m"},
    {"flaggable traffic ending in a bend's arc", piece("traffic", "at_m = 300\nto_m = 395\nflaggable = true\n"),
     "t.toml:7:8: piece[0].to_m: flaggable traffic keeps to a straight stretch: the bend's arc begins at 373 m"},
    {"flaggable traffic starting in a bend's arc", piece("traffic", "at_m = 405\nto_m = 560\nflaggable = true\n"),
     "t.toml:6:8: piece[0].at_m: flaggable traffic keeps to a straight stretch: the bend's arc ends at 427 m"},
    {"a junction at a bend", piece("traffic_light", "at_m = 390\n"),
     "t.toml:6:8: piece[0].at_m: a junction needs a straight road 32 m either side; a bend is closer"},
    {"a light with no green", piece("traffic_light", "at_m = 100\ngreen_s = 0\n"),
     "t.toml:7:11: piece[0].green_s: 0 is out of range (2 to 60)"},
};

class BadTrafficPiece : public ::testing::TestWithParam<BadPiece> {};

TEST_P(BadTrafficPiece, GivesOneLineAtTheValue) {
    // The text is parsed from memory; "t.toml" is just the name that opens the error line.
    const LevelLoad load = parse_level(GetParam().text, "t.toml");
    EXPECT_FALSE(load.plan);
    // Has to stop the test on an empty list, because front() below needs an element.
    ASSERT_EQ(load.errors.size(), 1u) << ::testing::PrintToString(load.error_lines());
    EXPECT_EQ(load.error_lines().front(), GetParam().line);
}

// Parameter names may hold only letters, digits and underscores, so "a junction at a bend" runs as
// a_junction_at_a_bend.
INSTANTIATE_TEST_SUITE_P(Problems, BadTrafficPiece, ::testing::ValuesIn(kBadPieces), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Counts the T components on the root and everything below it, walking the tree with its own
// stack. It adds up get_all(), so two on one object count as two.
template <class T>
int count_of(const SceneObject& root) {
    int found = 0;
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty()) {
        const SceneObject* object = stack.back();
        stack.pop_back();
        found += static_cast<int>(object->get_all<T>().size());
        for (const SceneObject* child : object->children()) stack.push_back(child);
    }
    return found;
}

// Level 3: six cars the other way, four crossing, the flagged car; two lights; every car's box
// collider listed once for the first-second switch, and off until then.
TEST(ShippedTraffic, LevelThreeBuildsItsCarsLightsAndOneFlaggableCar) {
    // Set up before the load, so that errors logged while reading the file and while building both
    // reach the last check.
    LogCapture log;
    const LevelLoad load = load_level_file(std::string(BUSDRIVE_SOURCE_DIR) + "/content/levels/level03.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    Engine engine;
    // No frame is stepped after this, so the counts and the switched-off colliders are seen just
    // as the builder leaves them.
    SceneObject& root = build_level(engine, nullptr, *load.plan, "Level 3");
    EXPECT_EQ(count_of<wheelrotation>(root), 6 + 4 + 1);
    EXPECT_EQ(count_of<TrafficLight>(root), 2);
    EXPECT_EQ(count_of<TrafficStop>(root), 1);
    EXPECT_EQ(count_of<ChallanPositionScript>(root), 1);
    EXPECT_EQ(count_of<GuideTarget>(root), 5) << "the flagged car, the pull-over spot, the walking driver, the way "
                                                  "out round the car and the terminal: no goal at the stop's root";
    // Added up over every switch found in the tree. A car left out brings the total below 11, and
    // one listed twice brings it above.
    int listed = 0;
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty()) {
        const SceneObject* object = stack.back();
        stack.pop_back();
        if (const auto* enabler = object->get<EnableTrafficColliders>()) {
            for (const Ref<Collider>& box : enabler->trafficCars) {
                // An empty reference must end the test here, since the next lines go through it.
                ASSERT_TRUE(box);
                EXPECT_FALSE(box->is_enabled());
                EXPECT_NE(box->object().get<wheelrotation>(), nullptr) << "a car's own box";
                ++listed;
            }
        }
        for (const SceneObject* child : object->children()) stack.push_back(child);
    }
    EXPECT_EQ(listed, 6 + 4 + 1);
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
}

}  // namespace
