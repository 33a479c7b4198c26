// Every run of a level is recorded, and `busdrive --headless --replay FILE` re-runs it to the same
// end: the autopilot's run of every level, a run reached through the menus and the garage, and a
// run left from the pause menu. A replay whose input was changed ends otherwise and says both; a
// run a script changed other than through its input is not kept; a designer's level file re-runs
// until it is changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "flow/level_table.h"
#include "game/game_keys.h"
#include "game/replay.h"
#include "platform/log.h"
#include "tests/support/test_support.h"

namespace {

// What one run of the game binary left behind. The exit code stays -1 unless the process ended by
// its own exit, and the output holds standard output and standard error mixed in one text.
struct BinaryRun {
    int exit_code = -1;
    std::string out;
};

// The arguments reach a shell as they stand, so a caller must pass them already in shell form; a
// path with a space in it would be split. The 2>&1 joins both streams, which lets a test compare
// everything the binary said with one string.
BinaryRun run_binary(const std::string& arguments) {
    BinaryRun run;
    FILE* pipe = popen((std::string(BUSDRIVE_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // The loop above reads until the binary closes its output, and pclose then waits for it and
    // gives its wait status. A pipe that could not be opened gives -1, which does not count as a
    // normal exit on Linux, so the exit code is -1 too.
    const int status = pipe ? pclose(pipe) : -1;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The error_code overload makes a folder that was never created an empty list instead of an
// exception, which a test that expects no replay can rely on. Directory order is unspecified, so
// the paths are sorted to give the same order on each run.
std::vector<std::string> replays_in(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs `script` headless, recording into a folder of `dir`; the replays it left.
std::vector<std::string> record(const TempDir& dir, const std::string& script, const std::string& options, BinaryRun& run) {
    const std::string script_path = dir.file("script.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary opens it.
    std::ofstream(script_path) << script;
    const std::string folder = dir.file("replays");
    run = run_binary("--headless " + options + " --script " + script_path + " --record " + folder);
    return replays_in(folder);
}

// Level is an index from 0 and bus a number from 1. The wait for the finishing log line is bounded
// by the level's own time, so a longer level gets a longer wait, and the last line prints the
// statics in which logged_ending finds the points.
std::string autopilot_script(int level, int bus) {
    return "set-int CurrentLevel " + std::to_string(level) + "\nset-int SelectedBus " + std::to_string(bus) +
           "\nframes 2\nautopilot on\npress OkButton\nuntil-log \"here Web are current level\" " +
           format_float(level_table()[level].level_time_s) + "\nframes 2\nprint statics\n";
}

// The time left and points the run itself logged, as the replay's ending line says them.
std::string logged_ending(const std::string& output, int level) {
    // Both matches point into the output text, so it must outlive them. If either line is missing
    // the result is empty and the comparison in the caller fails. The outcome is built with level
    // + 1, so index 0 reads as level 1, and with three stars fixed: an autopilot run that earned
    // fewer would fail the test.
    std::smatch time, points;
    static const std::regex kTimeLine("level : [0-9]+ Time : ([-0-9.e]+)");
    static const std::regex kPointsLine("static playercontroller.coinscore ([-0-9.e]+)");
    if (!std::regex_search(output, time, kTimeLine) || !std::regex_search(output, points, kPointsLine)) return "";
    RunOutcome outcome{RunEnding::complete, level + 1, 3, std::stof(time[1].str()), static_cast<int>(std::stof(points[1].str()))};
    return outcome_text(outcome);
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, AnAutopilotRunReRunsToTheSameEnd) {
    const int level = GetParam();
    // Buses are numbered from 1 and shared out in turn over the levels. With a bus count of 5, for
    // example, level 4 would take bus 5 and level 5 would start again at bus 1.
    const int bus = level % kBusCount + 1;
    TempDir dir;
    BinaryRun run;
    const std::vector<std::string> replays = record(dir, autopilot_script(level, bus), "--scene Level1", run);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // This has to stop the test rather than only mark it failed, because the lines below index the
    // first replay.
    ASSERT_EQ(replays.size(), 1u) << run.out;
    const ReplayRead read = read_replay(replays[0]);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->level_index, level);
    EXPECT_EQ(read.replay->bus, bus);
    EXPECT_EQ(read.replay->ending.ending, RunEnding::complete);
    EXPECT_EQ(outcome_text(read.replay->ending), logged_ending(run.out, level)) << "the ending kept is the one played";

    const BinaryRun again = run_binary("--headless --replay " + replays[0]);
    EXPECT_EQ(again.exit_code, 0) << again.out;
    // The whole output is compared, so a single extra line on either stream, such as a warning,
    // fails the re-run.
    EXPECT_EQ(again.out, outcome_text(read.replay->ending) + "\n");
}

// The end of the range is not included: the indices run from 0 to kLevelCount - 1.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, kLevelCount));

TEST(ReplayRun, ARunThroughTheMenusAndTheGarageReRunsToTheSameEnd) {
    TempDir dir;
    BinaryRun run;
    // No scene option is given here, so the script itself has to walk from the main menu through
    // the bus selection to the level. The number after each until line limits the wait, so a scene
    // that never comes ends the script instead of hanging the test.
    const std::vector<std::string> replays = record(dir,
        "until-scene \"MainMenu 1\" 5\nframes 1\npress Play\nframes 1\npress Level 1 Button\nuntil-scene BusSelection 5\n"
        "frames 40\npress Select\nuntil-scene Level1 5\nframes 3\nautopilot on\npress OkButton\n"
        "until-log \"here Web are current level\" 100\nframes 2\n", "", run);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_EQ(replays.size(), 1u) << "only the level is recorded, not the menus";
    const BinaryRun again = run_binary("--headless --replay " + replays[0]);
    EXPECT_EQ(again.exit_code, 0) << again.out;
    EXPECT_NE(again.out.find("level 1 complete, 3 stars"), std::string::npos) << again.out;
}

TEST(ReplayRun, ARunLeftFromThePauseMenuAndTheNextLevelAreEachKept) {
    TempDir dir;
    BinaryRun run;
    // The first run is driven by the autopilot, then by hand with full throttle and some steering,
    // and is left by restarting from the pause menu. The second is still being played when the
    // script ends, three seconds after its OkButton press.
    const std::vector<std::string> replays = record(dir,
        "frames 2\nautopilot on\npress OkButton\nseconds 12\nautopilot off\ndrive 1 -0.5\nseconds 2\npress PauseButton\n"
        "frames 2\npress PauseRestartButton\nframes 3\npress OkButton\nseconds 3\n", "--scene Level1", run);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_EQ(replays.size(), 2u) << "the restarted run is kept when the runner closes";
    std::vector<RunEnding> endings;
    for (const std::string& file : replays) {
        const ReplayRead read = read_replay(file);
        ASSERT_TRUE(read.replay) << read.error;
        endings.push_back(read.replay->ending.ending);
        const BinaryRun again = run_binary("--headless --replay " + file);
        EXPECT_EQ(again.exit_code, 0) << file << ": " << again.out;
    }
    // File names need not sort in the order the runs were played, so the endings are sorted by
    // enum value and the expected list is written in that order.
    std::sort(endings.begin(), endings.end());
    EXPECT_EQ(endings, (std::vector<RunEnding>{RunEnding::none, RunEnding::left}));
}

// The one replay an autopilot run of `level` with bus 1 left, or nothing (the test has failed).
std::optional<Replay> recorded_autopilot_run(const TempDir& dir, int level) {
    BinaryRun run;
    const std::vector<std::string> replays = record(dir, autopilot_script(level, 1), "--scene Level1", run);
    if (replays.size() != 1) {
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one; ADD_FAILURE with an explicit return takes their place.
        ADD_FAILURE() << "expected one replay: " << run.out;
        return std::nullopt;
    }
    ReplayRead read = read_replay(replays[0]);
    if (!read.replay) ADD_FAILURE() << read.error;
    // A member of a local is not moved out implicitly on return, so without std::move the recorded
    // frames would be copied.
    return std::move(read.replay);
}

TEST(ReplayRun, AReplayWhoseInputWasChangedEndsOtherwiseAndSaysBoth) {
    TempDir dir;
    std::optional<Replay> recorded = recorded_autopilot_run(dir, 0);
    ASSERT_TRUE(recorded);
    Replay& replay = *recorded;
    // Only the second half loses the autopilot: of 1000 frames, 500 to 999 change. The bus sets
    // off as recorded and then gets no more steering from it, while the ending stored in the
    // replay still says the level was completed.
    for (size_t i = replay.frames.size() / 2; i < replay.frames.size(); ++i) replay.frames[i].autopilot_on = false;
    std::string error;
    ASSERT_TRUE(write_replay(dir.file("changed.replay"), replay, error)) << error;
    const BinaryRun again = run_binary("--headless --replay " + dir.file("changed.replay"));
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.out.find("recorded: level 1 complete, 3 stars"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("re-run:   level 1 unfinished"), std::string::npos) << again.out;
}

TEST(ReplayRun, AReplayTheGameCannotTakeIsOneLine) {
    TempDir dir;
    std::optional<Replay> recorded = recorded_autopilot_run(dir, 1);
    ASSERT_TRUE(recorded);
    recorded->game_version = "0.9.0";
    std::string error;
    ASSERT_TRUE(write_replay(dir.file("old.replay"), *recorded, error));
    // The two files fail in different ways: the first is a well-formed replay with another game
    // version, the second starts with BDRP but holds no replay after it.
    std::ofstream(dir.file("noise.replay")) << "BDRP and then nonsense";
    for (const char* file : {"old.replay", "noise.replay"}) {
        const BinaryRun refused = run_binary("--headless --replay " + dir.file(file));
        EXPECT_EQ(refused.exit_code, 1) << file;
        EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the program name and the file.
        EXPECT_EQ(refused.out.rfind("busdrive: " + dir.file(file) + ": ", 0), 0u) << refused.out;
    }
}

TEST(ReplayRun, ARunAScriptChangedOtherThanByInputIsNotKept) {
    TempDir dir;
    BinaryRun run;
    const std::vector<std::string> replays =
        record(dir, "frames 2\npress OkButton\nframes 10\ncall GameplayScript.ShowGameComplete\nframes 2\n", "--scene Level1", run);
    // Losing the recording is no failure of the script, which still exits with 0.
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(replays.empty());
    EXPECT_NE(run.out.find("replay: the script's \"call\" line is not input; this run is not kept as a replay"),
              std::string::npos) << run.out;
}

TEST(ReplayRun, ADesignersLevelFileReRunsAndOnceChangedIsRefusedInOneLine) {
    TempDir dir;
    const std::string level = dir.file("my_level.toml");
    // The test works on a copy because it edits the level file further down.
    std::filesystem::copy_file(std::string(BUSDRIVE_SOURCE_DIR) + "/content/levels/level02.toml", level);
    BinaryRun run;
    const std::vector<std::string> replays =
        record(dir, "frames 2\nautopilot on\npress OkButton\nseconds 15\n", "--level " + level, run);
    ASSERT_EQ(replays.size(), 1u) << run.out;
    const BinaryRun again = run_binary("--headless --replay " + replays[0]);
    EXPECT_EQ(again.exit_code, 0) << again.out;
    // The script stops after 15 seconds, so the recorded run is itself unfinished; ending
    // unfinished again is the same end and exits with 0.
    EXPECT_NE(again.out.find("level 1 unfinished"), std::string::npos) << again.out;

    // A TOML comment changes no value of the level, yet the replay is refused: the check concerns
    // the file, not the level it describes.
    std::ofstream(level, std::ios::app) << "# a tree moved\n";
    const BinaryRun refused = run_binary("--headless --replay " + replays[0]);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.out, "busdrive: " + replays[0] + ": recorded on another version of " + level +
                               " (the level file has changed since)\n");
}
}  // namespace
