// Fields registered by name beside a class's operations: set by name from text, named from the
// member itself, printed, and every unset reference reported once when its behaviour starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/behaviour.h"
#include "tests/support/test_support.h"

namespace {

// Puts members of several types behind registered names and checks what the registration gives
// back. Text goes in through set_field_by_name and comes back as an error string, stepped frames
// turn unset references into log lines, and a member or a name leads to a label or printed value.
// The two static members belong to the class rather than to an object, so they outlive an Engine,
// and the last test counts on a new Engine restoring them.
class Wired final : public Behaviour {
public:
    static constexpr const char* kKindName = "Wired";
    static void describe(Kind<Wired>& kind) {
        kind.wants(Callback::scene_start);
        kind.field("speed", &Wired::speed);
        kind.field("laps", &Wired::laps).range(1, 99);
        kind.field("loop", &Wired::loop);
        kind.field("title", &Wired::title);
        kind.field("target", &Wired::target);
        kind.field("lights", &Wired::lights);
        kind.field("spare", &Wired::spare).may_be_unset();
        kind.field("filled", &Wired::filled);
        kind.field("points", &Wired::points);
        kind.shared("races", &races);
        kind.shared("leader", &leader);
    }
    void on_start() override { filled = object(); }  // filled in by its own start: not reported
    float speed = 1.5f;
    int laps = 3;
    bool loop = false;
    std::string title = "bay";
    Ref<> target;
    std::vector<Ref<>> lights;
    Ref<> spare;
    Ref<> filled;
    std::vector<Vec3> points;
    static inline int races = 4;
    static inline Ref<> leader;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Wired);

TEST(Fields, SetByNameFromTextOrSayWhatIsWrong) {
    struct Case {
        const char* field;
        const char* value;
        const char* error;  // "" when it sets
    };
    // The cases run in order on one object, so the last accepted value is what remains. speed
    // takes 2.25, refuses four texts and ends at -1e30; laps stays at 7 because 7.5, 0 and 100 are
    // refused after it.
    const Case cases[] = {
        {"speed", "2.25", ""},
        {"speed", "fast", "Wired.speed: \"fast\" is not a number"},
        {"speed", "nan", "Wired.speed: \"nan\" is not a finite number"},
        {"speed", "-inf", "Wired.speed: \"-inf\" is not a finite number"},
        {"speed", "1e39", "Wired.speed: \"1e39\" is too large for a number"},
        {"speed", "-1e30", ""},
        {"laps", "7", ""},
        {"laps", "7.5", "Wired.laps: \"7.5\" is not a whole number"},
        {"laps", "0", "Wired.laps: \"0\" is outside 1 to 99"},
        {"laps", "100", "Wired.laps: \"100\" is outside 1 to 99"},
        {"loop", "true", ""},
        {"loop", "yes", "Wired.loop: \"yes\" is not true or false"},
        {"title", "terminal", ""},
        {"target", "Bus 1", "Wired.target cannot be set by name"},
        {"no_such", "1", "Wired has no field \"no_such\""},
    };
    Engine engine;
    Wired& wired = engine.create("w").add<Wired>();
    for (const Case& c : cases) EXPECT_EQ(set_field_by_name(wired, c.field, c.value), c.error) << c.field << " " << c.value;
    EXPECT_EQ(wired.speed, -1e30f) << "a field without a range takes any finite number";
    EXPECT_EQ(wired.laps, 7);
    EXPECT_TRUE(wired.loop);
    EXPECT_EQ(wired.title, "terminal");
}

TEST(Fields, EachUnsetReferenceIsReportedOnceWhenItsBehaviourStarts) {
    LogCapture log;
    Engine engine;
    SceneObject& holder = engine.create("holder");
    Wired& wired = holder.add<Wired>();
    wired.lights = {holder, Ref<>(), Ref<>()};
    // Five frames, because a report repeated each frame would show up as extra lines in the log.
    step_frames(engine, 5);
    // spare is missing from the list because it may be unset, and filled because on_start sets it
    // before the check looks. Lines follow the order of registration, and list elements are named
    // by index from 0.
    const std::vector<std::string> expected{"scene content: Wired.target is not set",
                                            "scene content: Wired.lights[1] is not set",
                                            "scene content: Wired.lights[2] is not set"};
    EXPECT_EQ(log.errors, expected);
}

TEST(Fields, ALabelComesFromTheRegisteredNameAndValuesPrint) {
    Engine engine;
    SceneObject& holder = engine.create("holder");
    Wired& wired = holder.add<Wired>();
    wired.target = holder;
    wired.points = {{1, 2, 3}};
    EXPECT_EQ(field_label(wired, &Wired::lights), "Wired.lights");
    // The result of find_field is dereferenced unchecked, so pass registered names only.
    const auto print = [&](const char* name) { return wired.kind().find_field(name)->print(wired); };
    EXPECT_EQ(print("speed"), "1.5");
    EXPECT_EQ(print("title"), "\"bay\"");
    EXPECT_EQ(print("target"), "\"holder\"");
    EXPECT_EQ(print("spare"), "none");
    EXPECT_EQ(print("points"), "[(1, 2, 3)]");
}

TEST(SharedValues, EveryNewEngineStartsThemAtTheirRegisteredValues) {
    {
        Engine first;
        Wired::races = 9;
        // leader points into the first engine, which dies at the closing brace, while the static
        // members themselves live on holding 9 and this ref until second is built.
        Wired::leader = first.create("leader");
    }
    Engine second;
    EXPECT_EQ(Wired::races, 4);
    EXPECT_FALSE(Wired::leader.engine()) << "the ref from the first engine is gone too";
}

}  // namespace
