// The game's own store keys on disk: values written every frame reach the file at a pause, a
// scene change and on exit, and hostile stored values in every scene give a bounded run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "app/game_setup.h"
#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "tests/platform/settings_store_fixture.h"
#include "tests/support/test_support.h"

namespace {

using store_test::ForeignConnection;

// Options for an in-process run_script call. The caller owns the store file, so it can prepare the
// file beforehand and look at it again once the run is over.
RunnerOptions on_scene(const std::string& scene, const std::string& store) {
    RunnerOptions options;
    options.first_scene = scene;
    options.store_path = store;
    return options;
}

// The file is read through a second connection while the engine is still open, so a clock value
// that lives only in the engine's memory fails the check. Only the exit check waits for the engine
// to be gone.
TEST(StoreDurability, TheLevelClockReachesTheDiskAtPauseSceneChangeAndExit) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    LogCapture quiet;
    float last = 0.0f;
    {
        Engine engine(EngineOptions{path, nullptr});
        // The engine is built by hand here, so its per-frame keys are marked by hand too, before
        // the level writes the first of them.
        mark_per_frame_keys(engine.store());
        engine.store().set_int(keys::kSelectedBus, 1);
        engine.load_scene_now(scenes::kLevel1);
        step_frames(engine, 30);
        // Taken before the scene change, since that is the value the change has to flush. The
        // check above zero keeps the later comparison from passing on a clock that never ran.
        const float before_change = engine.store().get_float(keys::kTime);
        ASSERT_GT(before_change, 0.0f);
        engine.load_scene_now(scenes::kMainMenu1);
        EXPECT_EQ(ForeignConnection(path).value("floats", keys::kTime), before_change) << "scene change";

        engine.load_scene_now(scenes::kLevel1);
        // A different number of frames from the first visit, so the value that the scene change
        // left on disk cannot pass for the one the pause has to write.
        step_frames(engine, 45);
        // Time scale 0 is the pause. No frame is stepped before the file is read, so the write has
        // to happen inside this call.
        engine.set_time_scale(0.0f);
        EXPECT_EQ(ForeignConnection(path).value("floats", keys::kTime), engine.store().get_float(keys::kTime)) << "pause";

        engine.set_time_scale(1.0f);
        step_frames(engine, 20);
        // The last reading before the closing brace destroys the engine. Nothing after it changes
        // the clock, so the reopened file must hold exactly this number.
        last = engine.store().get_float(keys::kTime);
    }
    EXPECT_EQ(SettingsStore(path).get_float(keys::kTime), last) << "exit";
}

// The real binary: what the last frame wrote is what the next start reads.
TEST(StoreDurability, PerFrameValuesSurviveANormalExitOfTheGame) {
    TempDir dir;
    const std::string store = dir.file("settings.db");
    const std::string script = dir.file("play.txt");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts. "print store" comes last, after the 200 driven frames, so it shows
    // the values the run ends with.
    std::ofstream(script) << "set-int SelectedBus 1\nframes 2\npress OkButton\nautopilot on\nframes 200\nprint store\n";
    const std::string command = std::string(BUSDRIVE_BINARY) + " --headless --scene Level1 --store " + store +
                                " --script " + script + " 2>/dev/null | grep '^store BusSpeed\\|^store Time'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string printed;
    char chunk[256];
    while (size_t got = fread(chunk, 1, sizeof chunk, pipe)) printed.append(chunk, got);
    // The status is that of grep, the last command in the pipe: 0 means at least one of the two
    // lines was printed.
    ASSERT_EQ(pclose(pipe), 0);
    SettingsStore reopened(store);
    std::ostringstream expected;
    // Both sides are compared as text, so the number format, the order of the two lines and their
    // count all matter. The default of -1 shows up as a mismatch if a key never reached the file.
    expected << "store BusSpeed float " << format_float(reopened.get_float(keys::kBusSpeed, -1.0f)) << "\n"
             << "store Time float " << format_float(reopened.get_float(keys::kTime, -1.0f)) << "\n";
    EXPECT_EQ(printed, expected.str());
}

// A level result is one write: a kill between its parts (at the star rule's lines, said between
// them) leaves none of it; once the result is said complete, all of it is on disk.
TEST(StoreDurability, AKillInTheMiddleOfALevelResultKeepsAllOfItOrNone) {
    struct Case {
        const char* kill_at;  // a log line; empty: no kill
        bool is_recorded;
    };
    // The first two lines are said while the result is still being put together, so a kill there
    // must leave nothing. The third comes after the write, so a kill there must lose nothing, the
    // same as no kill.
    const Case cases[] = {
        {"level : 1 Time", false}, {" Stars", false}, {"here Web are total levels", true}, {"", true}};
    for (const auto& [kill_at, is_recorded] : cases) {
        SCOPED_TRACE(*kill_at ? kill_at : "no kill");
        TempDir dir;
        const std::string path = dir.file("settings.db");
        // Each case gets a child process, because the kill takes the whole process with it. The
        // engine is created only after the fork, so parent and child never share an open database.
        const pid_t child = fork();
        if (child == 0) {
            LogCapture quiet;
            Engine engine(EngineOptions{path, nullptr});
            engine.store().set_int(keys::kCurrentLevel, 0);
            engine.store().set_int(keys::kSelectedBus, 1);
            engine.load_scene_now(scenes::kLevel1);
            step_frames(engine, 2);
            // The sink sees each log line as it is said, which lets the test stop the process at
            // an exact point inside ShowGameComplete. The capture copies the pointer under its own
            // name, since C++17 does not let a lambda capture a structured binding directly.
            set_debug_sink([kill_at = kill_at](std::string_view line) {
                if (*kill_at && line.find(kill_at) != std::string_view::npos) _exit(9);  // no destructor runs
            });
            engine.find_first<GameplayScript>()->ShowGameComplete();
            // Leaves without destroying the engine, so the result has to be on disk already and
            // gets no help from a save on exit. It also keeps the child from running on into the
            // parent's part of the test.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Exit code 9 proves that the awaited line was really said. If its wording changed, the
        // child would end with 0 and the case would fail here rather than pass without a kill.
        EXPECT_EQ(WEXITSTATUS(status), *kill_at ? 9 : 0);
        SettingsStore reopened(path);
        // The level goes from 0 to 1, the total from its default of 1 to 2, and the stars from
        // none to some. The last two are compared with what was found for the first, so a
        // half-written result fails whichever part is missing.
        const bool recorded = reopened.get_int(keys::kCurrentLevel) == 1;
        EXPECT_EQ(recorded, is_recorded);
        EXPECT_EQ(reopened.get_int(keys::kTotalLevels, 1), recorded ? 2 : 1);
        EXPECT_EQ(reopened.get_int("level1stars") > 0, recorded);
    }
}

// A purchase is one write too: when the file refuses the new cash, the bus is not written
// either, so no bus is ever had for free.
TEST(StoreDurability, ABusIsNeverSavedWithoutItsPrice) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    // The cash row has to exist before the trigger does its work, because the trigger fires on an
    // update and not on an insert. The temporary store is closed again at the end of the
    // statement.
    SettingsStore(path).set_int(keys::kUserCash, 5000);
    // In SQLite, ABORT undoes the failing statement but leaves an open transaction open. A bus row
    // written earlier in the same transaction therefore disappears only if the store rolls the
    // whole transaction back.
    ASSERT_TRUE(ForeignConnection(path).exec("CREATE TRIGGER no_cash BEFORE UPDATE ON ints WHEN NEW.key = 'UserCash' "
                                             "BEGIN SELECT RAISE(ABORT, 'no cash'); END"));
    const ScriptResult result = run_script("frames 2\npress Right Arrow\nframes 60\npress Buy\nframes 2\npress Buy Yes\n"
                                           "frames 2\nprint store\n", on_scene(scenes::kBusSelection, path));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The running game still sees the bus as bought, as the refusal concerns the file only. The
    // run itself ends normally, and the error line names both keys that were not saved.
    EXPECT_NE(result.out.find("store Bus2Status int 1\n"), std::string::npos) << "the garage bought it" << result.out;
    EXPECT_NE(result.err.find("2 change(s) not saved to " + path + " (no cash): Bus2Status, UserCash"), std::string::npos)
        << result.err;
    ForeignConnection disk(path);
    // No row at all, rather than a row holding 0: the purchase left no trace, and the cash is
    // still the 5000 from before.
    EXPECT_EQ(disk.value("ints", "Bus2Status"), std::nullopt);
    EXPECT_EQ(disk.value("ints", keys::kUserCash), 5000.0);
}

// SIGTERM and SIGINT end a headless run between frames, with the store saved as on a normal end.
TEST(StoreDurability, AStopSignalEndsAHeadlessRunWithTheStoreSaved) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        TempDir dir;
        const std::string store = dir.file("settings.db");
        const std::string script = dir.file("long.txt");
        // The printed time scale is the marker the parent waits for. The huge frame count after it
        // keeps the run going until the signal comes.
        std::ofstream(script)
            << "set-int SelectedBus 1\nset-int level1stars 2\nframes 2\npress OkButton\nframes 10\nprint timescale\n"
               "frames 100000000\n";
        int from_child[2];
        ASSERT_EQ(pipe(from_child), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(from_child[1], STDOUT_FILENO);
            close(from_child[0]);
            // Errors go to a file, so they stay out of the output that the parent scans for its
            // marker and can be read after the child has ended.
            freopen(dir.file("err.txt").c_str(), "w", stderr);
            execl(BUSDRIVE_BINARY, BUSDRIVE_BINARY, "--headless", "--scene", "Level1", "--store", store.c_str(),
                  "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent has to give up its own write end, or the reading loops below would never see
        // end of file after the child exits.
        close(from_child[1]);
        // The signal goes once the level is running (a slow start, as under the sanitizers, must
        // not meet it before the game has set up its handler).
        FILE* child_out = fdopen(from_child[0], "r");
        char line[256];
        // Compares only the start of the line, as the value follows the word. End of file also
        // ends the loop, so a child that dies early does not hang the test.
        while (fgets(line, sizeof line, child_out) && std::string_view(line).rfind("timescale", 0) != 0) {
        }
        kill(child, signal_number);
        while (fgets(line, sizeof line, child_out)) {  // read on until it exits, so its last lines meet no closed pipe
        }
        fclose(child_out);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The game must catch the signal and exit by itself; a process killed by the signal's
        // default action fails here. The code then follows the shell's convention: 128 + 15 = 143
        // for SIGTERM and 128 + 2 = 130 for SIGINT.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
        std::ifstream err(dir.file("err.txt"));
        const std::string said((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(said.find("busdrive: stopped by signal " + std::to_string(signal_number)), std::string::npos) << said;
        // SQLite deletes the write-ahead file when the last connection closes properly, so a
        // leftover one means the store was still open when the process ended.
        EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << "the store was closed";
        SettingsStore reopened(store);
        EXPECT_EQ(reopened.get_int("level1stars"), 2);
        EXPECT_GT(reopened.get_float(keys::kTime), 0.0f) << "the level clock, written behind, was saved on the way out";
    }
}

// The window modes get SIGTERM as a quit from SDL: the windowed game closes with its store saved,
// and a screenshot run stops without writing a picture of a frame it never reached.
TEST(StoreDurability, AStopSignalEndsTheWindowModesCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exit_code;
        const char* said;
    };
    TempDir dir;
    const std::string store = dir.file("settings.db");
    const std::string picture = dir.file("never.png");
    const Case cases[] = {
        {"windowed", {"--scene", "Level1", "--store", store}, 0, ""},
        {"screenshot", {"--screenshot", picture, "--scene", "Level1", "--frames", "1000000", "--store", store}, 1,
         "screenshot: stopped after "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = fork();
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            freopen(dir.file("err.txt").c_str(), "w", stderr);
            // The pointers refer to strings owned by the case, which stay valid until execv
            // replaces the process. The list needs the program's own name first and a null pointer
            // at the end.
            std::vector<char*> argv{const_cast<char*>(BUSDRIVE_BINARY)};
            for (const auto& argument : c.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(BUSDRIVE_BINARY, argv.data());
            _exit(127);
        }
        // The store opens after the window (and SDL's signal handling) is up; give it a few frames more.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The write-ahead file appearing is the sign that the store is open. Both cases use the
        // same store, so this wait works for the second only because the first one's file is gone,
        // as checked at the end of each round.
        while (!std::filesystem::exists(store + "-wal") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
        std::ifstream err(dir.file("err.txt"));
        const std::string said((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << "the store was closed";
        EXPECT_GT(SettingsStore(store).get_float(keys::kTime), 0.0f) << "the level clock was saved on the way out";
    }
    // Checked once both runs are over: the screenshot run was stopped long before its millionth
    // frame, so no picture may exist.
    EXPECT_FALSE(std::filesystem::exists(picture));
}

// One bad value for one key. Only the field chosen by is_float is written; the other is a filler.
struct HostileValue {
    const char* key;
    bool is_float;
    int32_t int_value;
    float float_value;
};

// The edges where arithmetic breaks: one more than the largest overflows, and the smallest has no
// positive counterpart. NaN answers false to every ordered comparison, so a simple range check can
// let it through.
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each entry is tried in every scene, whether or not that scene reads the key, so a new entry adds
// one run per registered scene.
const HostileValue kHostileValues[] = {
    {"level1stars", false, kMost, 0}, {"level2stars", false, kLeast, 0}, {"totalLevels", false, kMost, 0},
    {"totalLevels", false, kLeast, 0}, {"CurrentLevel", false, kMost, 0}, {"CurrentLevel", false, kLeast, 0},
    {"UserCash", false, kMost, 0},    {"UserCash", false, kLeast, 0},    {"ShowRateDialog", false, kMost, 0},
    {"SelectedBus", false, kMost, 0}, {"SelectedBus", false, -5, 0},     {"Bus2Status", false, kMost, 0},
    {"SelectedMode", false, kLeast, 0}, {"main", false, kMost, 0},       {"Time", true, 0, kNaN},
    {"Time", true, 0, kInf},          {"BusSpeed", true, 0, -kInf},      {"JoyStickValX", true, 0, kNaN},
    {"SettingsQuality", false, kMost, 0}, {"SettingsSteerSensitivity", false, kLeast, 0},
    {"SettingsKeyPause", false, kLeast, 0},
};

// Runs 300 frames of `scene` on a store holding `value` (or nothing), on a copy of its own.
ScriptResult run_on_store(const std::string& scene, const HostileValue* value) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        // The inner block closes this store before the run opens the same file. Bus 1 is written
        // first, so an entry for SelectedBus replaces it and each other entry starts from a valid
        // bus.
        SettingsStore prepared(path);
        prepared.set_int(keys::kSelectedBus, 1);
        if (value && value->is_float) prepared.set_float(value->key, value->float_value);
        else if (value) prepared.set_int(value->key, value->int_value);
    }
    return run_script("frames 2\nautopilot on\nframes 300\n", on_scene(scene, path));
}

// Counts line ends, so a last line without one is not counted.
size_t line_count(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Error lines told apart by what they say, not by which reader said it: two scripts that each read
// the same bad bus number name themselves, about one value.
size_t complaint_count(const std::string& err) {
    std::set<std::string> complaints;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        // Cuts off the speaker up to the first colon and space. "A: bad bus 9" and "B: bad bus 9"
        // both become "bad bus 9" and count once; a line without a colon is kept whole.
        const size_t colon = line.find(": ");
        complaints.insert(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return complaints.size();
}

// Each scene is first run without a bad value, and each bad value is then judged against that run,
// so whatever a scene normally prints is not held against it.
TEST(StoreDurability, HostileStoredValuesInEverySceneGiveAtMostOneLineAndNoLoop) {
    for (const SceneInfo& scene : registered_scenes()) {
        const ScriptResult baseline = run_on_store(scene.name, nullptr);
        ASSERT_EQ(baseline.exit_code, 0) << scene.name << ": " << baseline.err;
        for (const HostileValue& value : kHostileValues) {
            SCOPED_TRACE(scene.name + " with " + value.key + " " +
                         (value.is_float ? format_float(value.float_value) : std::to_string(value.int_value)));
            const ScriptResult result = run_on_store(scene.name, &value);
            EXPECT_EQ(result.exit_code, 0) << result.err;
            // The two limits work together: a bad value may add one new complaint, but several
            // readers may each report it, so up to four more lines are accepted. A complaint
            // repeated every frame would far exceed that over 300 frames.
            EXPECT_LE(complaint_count(result.err), complaint_count(baseline.err) + 1) << result.err;
            EXPECT_LE(line_count(result.err), line_count(baseline.err) + 4) << result.err;
            EXPECT_LT(result.out.size(), baseline.out.size() + 4096) << "the log grew: nothing may loop on a stored value";
        }
    }
}

TEST(StoreDurability, StoredMoneyCountersAndLevelsSaturateInsteadOfWrapping) {
    struct Case {
        const char* scene;
        const char* script;
        const char* printed;
    };
    // Each case starts a counter at 2147483647 and then triggers the step that would raise it.
    // Cash and the dialog counter must stay at that number, while the current level must come back
    // down to 10.
    const Case cases[] = {
        {scenes::kBusSelection,
         "set-int UserCash 2147483647\nads rewarded yes\nads watch complete\nframes 2\npress Video\nframes 2\nprint store\n",
         "store UserCash int 2147483647\n"},
        {scenes::kMainMenu1, "set-int ShowRateDialog 2147483647\nframes 2\nprint store\n", "store ShowRateDialog int 2147483647\n"},
        {scenes::kLevel1, "set-int CurrentLevel 2147483647\nframes 2\ncall GameplayScript.ShowGameComplete\nframes 2\nprint store\n",
         "store CurrentLevel int 10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptResult result = run_script(c.script, on_scene(c.scene, ""));
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.out.find(c.printed), std::string::npos) << result.out;
        // A level number that had wrapped to a negative value would show up in the output as
        // "level-" followed by digits, for example in a key built from it.
        EXPECT_EQ(result.out.find("level-"), std::string::npos) << result.out;
    }
}

}  // namespace
