// The headless runner's script language, its printing and its errors, on a small scene of its own.
#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "platform/settings_store.h"
#include "tests/support/test_support.h"

namespace {

// Counts frames into the log and offers a couple of operations.
class Ticker final : public Behaviour {
public:
    // Matches the class name the scripts below use, as in "call Ticker.Add 5".
    static constexpr const char* kKindName = "Ticker";
    // What is registered here is what a script can reach: operations through call and through the
    // button's binding, shared values through "print statics", and fields through "print fields".
    // The shared values are expected in the printout in this same order.
    static void describe(Kind<Ticker>& kind) {
        kind.wants(Callback::scene_start | Callback::frame);
        kind.op("Say", &Ticker::Say);
        kind.op("Add", &Ticker::Add);
        kind.op("Slow", &Ticker::Slow);
        kind.shared("total", &total);
        kind.shared("ready", &ready);
        kind.shared("speed", &speed);
        kind.field("frames", &Ticker::frames);
    }
    void on_start() override {
        // total is static and outlives a run within the test process, so it is set afresh when the
        // scene starts. Without this a second run would carry on from the first one's sum. A store
        // without Seed gives 0.
        total = engine().store().get_int("Seed", 0);
        log_debug("seed=" + std::to_string(total));
    }
    void on_frame() override {
        // Counts before testing, so the first frame is 1 and the log lines come at frames 30, 60,
        // 90 and so on.
        if (++frames % 30 == 0) log_debug("tick " + std::to_string(frames));
    }
    void Say() { log_debug("hello from ticker"); }
    // Changes both the static and the store, so one call can be checked in two printouts: a seed
    // of 7 plus 5 shows as 12 in each.
    void Add(int amount) {
        total += amount;
        engine().store().set_int("Total", total);
    }
    void Slow() { engine().set_time_scale(0.5f); }
    int frames = 0;
    // Shared by all tickers and kept between runs; ready and speed are never changed here and
    // serve as a bool and a float to print.
    static inline int total = 0;
    static inline bool ready = true;
    static inline float speed = 0.25f;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Ticker);

// The Hello button is bound to Say, so a scripted press leaves "hello from ticker" in the log.
void build_ticker_scene(Engine& engine) {
    auto& ticker = engine.create("ticker").add<Ticker>();
    ui_text(engine, nullptr, "Title", "Runner test", ui_centre(0, 0, 100, 40));
    ui_button(engine, nullptr, "Hello", "Hello", ui_centre(0, 0, 100, 40), {bind_operation(ticker, "Say")});
    engine.create("next-door");
}
BUSDRIVE_REGISTER_SCENE("RunnerTest", 90, build_ticker_scene);
void build_other_scene(Engine& engine) { engine.create("other"); }
// No script here moves to this scene, which lets the error test wait for a registered name and
// time out.
BUSDRIVE_REGISTER_SCENE("RunnerTest 2", 91, build_other_scene);

RunnerOptions on_test_scene() {
    RunnerOptions options;
    options.first_scene = "RunnerTest";
    return options;
}

// The ticker logs the seed when the scene starts, so "seed=7" shows that set-int took effect
// before the scene was loaded.
TEST(Runner, SeedsTheStoreBeforeTheFirstSceneAndPrintsInFixedForms) {
    const auto result = run_script(
        "set-int Seed 7\n"
        "set-float Ratio 0.1\n"
        "frames 30\n"
        "call Ticker.Add 5\n"
        "press Hello\n"
        "call Ticker.Slow\n"
        "print store\n"
        "print statics\n"
        "print scene\n"
        "print timescale\n"
        "print texts\n"
        "print fields\n",
        on_test_scene());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // These must appear in this order, with other lines allowed in between. The store lines come
    // out sorted by key, Ratio before Seed, although Seed was set first.
    const std::vector<std::string> expected = {
        "seed=7", "tick 30", "hello from ticker", "store Ratio float 0.1", "store Seed int 7", "store Total int 12"};
    auto lines = result.lines();
    // Stays on a matched line instead of moving past it, which works because no two neighbouring
    // expected lines are equal.
    size_t at = 0;
    for (const auto& line : expected) {
        while (at < lines.size() && lines[at] != line) ++at;
        ASSERT_LT(at, lines.size()) << "missing " << line << "\n" << result.out;
    }
    // One string holding three lines, so they must follow each other directly.
    EXPECT_NE(result.out.find("static Ticker.total 12\nstatic Ticker.ready true\nstatic Ticker.speed 0.25\n"),
              std::string::npos) << result.out;
    EXPECT_NE(result.out.find("scene RunnerTest\n"), std::string::npos);
    EXPECT_NE(result.out.find("timescale 0.5\n"), std::string::npos);
    EXPECT_NE(result.out.find("text Title: Runner test\n"), std::string::npos);
    EXPECT_NE(result.out.find("field ticker: Ticker.frames 30\n"), std::string::npos) << result.out;
}

// The text to wait for may be bare words or quoted, with the time limit last. The middle command
// has no limit and names the scene that is already running.
TEST(Runner, WaitsForScenesAndLogLinesWithQuotedNames) {
    const auto result = run_script(
        "until-log tick 60 5\n"
        "until-scene RunnerTest\n"
        "until-log \"tick 90\" 2\n",
        on_test_scene());
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(Runner, ScriptErrorsNameTheLineAndExitOne) {
    // The first script has a valid line before the bad one, which shows that lines count from 1.
    // Words such as nan and inf are refused although many number parsers accept them. 4294967297
    // is 2^32 + 1 and would turn into 1 if cut down to 32 bits, so it must be an error.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\nfly away\n", "script line 2: unknown command \"fly\""},
        {"call Nobody.Home\n", "unknown class Nobody"},
        {"call Ticker.Fly\n", "Ticker has no operation Fly"},
        {"press Nothing\n", "no shown button named \"Nothing\""},
        {"until-scene \"RunnerTest 2\" 0.5\n", "timed out after 0.5 s waiting for scene \"RunnerTest 2\""},
        {"frames x\n", "usage: frames N"},
        {"seconds nan\n", "usage: seconds S"},
        {"seconds 1e30\n", "usage: seconds S"},
        {"drive inf 0\n", "usage: drive THROTTLE STEER"},
        {"set-int Big 4294967297\n", "usage: set-int KEY V"},
        {"until-log never 1e30\n", "a time limit must be 0 to 86400 seconds"},
    };
    for (auto [script, message] : cases) {
        const auto result = run_script(script, on_test_scene());
        EXPECT_EQ(result.exit_code, 1) << script;
        EXPECT_NE(result.err.find(message), std::string::npos) << script << " -> " << result.err;
    }
}

// Both runs share one process and its statics. Each has to start from the seed of 3 and reach 4; a
// leftover total would make the outputs differ.
TEST(Runner, SameScriptPrintsTheSameTwice) {
    const char* script = "set-int Seed 3\nseconds 2\ncall Ticker.Add 1\nseconds 1.5\nprint store\nprint statics\n";
    const auto first = run_script(script, on_test_scene());
    const auto second = run_script(script, on_test_scene());
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.out, second.out);
}

}  // namespace
