// Hostile runner scripts and command lines: every malformed number, byte or press gets one clear
// error line, and nothing a script or a stored key holds can forge output lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

RunnerOptions on_scene(const std::string& scene, const std::string& store = "") {
    RunnerOptions options;
    options.first_scene = scene;
    options.store_path = store;
    return options;
}

// Counts line ends, not messages, so a line break echoed raw from a script would show up as an
// extra line.
int error_line_count(const ScriptResult& result) {
    int lines = 0;
    for (char c : result.err) lines += c == '\n';
    return lines;
}

TEST(RunnerInput, MalformedNumbersBytesAndPressesGetOneErrorLineEach) {
    // The first script needs its explicit length of 17 (8 characters, the zero byte, 7 characters,
    // the line end), or the string would stop at the zero byte and be a valid command. The integer
    // cases lie just past the int range or far beyond it, and 1e39 is above the largest float.
    // Valid UTF-8 such as \xc3\xa9 is echoed as it is, while broken bytes and the control
    // character \xc2\x9b are escaped. The last script has no line end at all, so the length cap
    // must not depend on finding one.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("frames 5\0garbage\n", 17), "script line 1: the line holds the control byte \\x00"},
        {"frames 5x\n", "usage: frames N; 5x is not a whole number from 0 to 2147483647"},
        {"frames 99999999999\n", "99999999999 is not a whole number from 0 to 2147483647"},
        {"frames -1\n", "-1 is not a whole number from 0 to 2147483647"},
        {"set-int K 2147483648\n", "usage: set-int KEY V; 2147483648 is not a whole number from -2147483648 to 2147483647"},
        {"set-float K 0x1p3\n", "usage: set-float KEY V; 0x1p3 is not a finite decimal number"},
        {"set-float K 1e39\n", "1e39 is not a finite decimal number"},
        {"seconds 0.5abc\n", "0.5abc is not a finite decimal number"},
        {"fly\x01\n", "the line holds the control byte \\x01"},
        {"fly\xc3\xa9\n", "unknown command \"fly\xc3\xa9\""},
        {"until-scene Nowhere 1e30\n", "a time limit must be 0 to 86400 seconds"},
        {"drive 5 -7\n", "usage: drive THROTTLE STEER (each -1 to 1); 5 is not from -1 to 1"},
        {"drive 0.5 -7\n", "; -7 is not from -1 to 1"},
        {"fly\xff\xfe\n", "unknown command \"fly\\xff\\xfe\""},
        {"call \xc2\x9b.Run\n", "unknown class \"\\xc2\\x9b\""},
        {std::string(5000, 'a') + "\n", "script line 1: the line is longer than 4096 bytes"},
        {"frames 1\n" + std::string(100000, 'b'), "script line 2: the line is longer than 4096 bytes"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        const auto result = run_script(script, on_scene(scenes::kSplash));
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        // The search above accepts the message anywhere in the text; this count is what proves
        // that nothing else was said, even where a line has two bad values, as in drive 5 -7.
        EXPECT_EQ(error_line_count(result), 1) << result.err;
    }
}

TEST(RunnerInput, SmallFloatsAndCommentsAreFine) {
    // 1e-40 is below the smallest normal float but can still be held as a subnormal, so it must be
    // accepted where 1e39 is not. The comments cover a whole line, an indented line, the end of a
    // command, the place after a quoted name, and one with an unclosed quote that must not be
    // parsed.
    const auto result = run_script(
        "# stores \"main\" = 1, as a comment says\n"
        "   # indented too\n"
        "set-float Tiny 1e-40\n"
        "set-float Plus +2.5\n"
        "frames 1 # a trailing comment\n"
        "until-scene \"Splash\" 5 # a comment after a quoted name\n"
        "print scene # a comment holding \"a quote\n"
        "print store\n",
        on_scene(scenes::kSplash));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The values come back in short form: the tiny one is not rounded to zero, and +2.5 loses its
    // sign.
    EXPECT_NE(result.out.find("store Tiny float 1e-40\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("store Plus float 2.5\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("store main"), std::string::npos) << result.out;
}

// An unknown first scene is an error before any line runs, even in an empty script, and its
// name is never echoed raw.
TEST(RunnerInput, AnUnknownFirstSceneIsOneEscapedLineAndExitOne) {
    // The second name holds an escape sequence that terminals take as a window title, closed by a
    // bell character. Both control bytes must come out as visible text, \x1b and \x07.
    const std::pair<std::string, const char*> cases[] = {
        {"Bogus", "busdrive: no scene named \"Bogus\"\n"},
        {"Bo\x1b]0;x\agus", "busdrive: no scene named \"Bo\\x1b]0;x\\x07gus\"\n"},
    };
    for (const auto& [scene, said] : cases) {
        const auto result = run_script("", on_scene(scene));
        EXPECT_EQ(result.exit_code, 1);
        // Equality rather than a search, so no further line may follow the error.
        EXPECT_EQ(result.err, said);
    }
}

TEST(RunnerInput, StoredKeysThatCouldForgeLinesArePrintedQuoted) {
    TempDir dir;
    const std::string store = dir.file("settings.db");
    {
        // The inner block ends this store's life before run_script opens the same file.
        SettingsStore prepared(store);
        // Printed raw, this key would break the line and leave a second one that reads like a
        // genuine UserCash entry.
        prepared.set_int("a\nstore UserCash int 1000000", 1);
        prepared.set_int("two words", 2);
        prepared.set_int("plain", 3);
    }
    const auto result = run_script("print store\n", on_scene(scenes::kSplash, store));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("store \"a\\nstore UserCash int 1000000\" int 1\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("store \"two words\" int 2\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("store plain int 3\n"), std::string::npos) << result.out;
    // The search starts with a real line break, so it finds the text only at the start of a line.
    // In the quoted form the same words follow a backslash and the letter n, and do not match.
    EXPECT_EQ(result.out.find("\nstore UserCash"), std::string::npos) << result.out;
}

// The rate prompt opens over the menu; its press blocker covers the Play button, as in the window.
TEST(RunnerInput, APressNoPointerCouldMakeIsRefused) {
    const auto result = run_script(
        "set-int ShowRateDialog 3\n"
        "frames 2\n"
        "press Play\n",
        on_scene(scenes::kMainMenu1));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("script line 3: button \"Play\" is covered by \"Rate Us Dialog Blocker\"; no pointer can press it"),
              std::string::npos) << result.err;
    // The same start, but with the prompt closed and one frame passed, lets the press through; so
    // the refusal came from the blocker and not from the Play button itself.
    const auto after_closing = run_script(
        "set-int ShowRateDialog 3\n"
        "frames 2\n"
        "press Later\n"
        "frames 1\n"
        "press Play\n",
        on_scene(scenes::kMainMenu1));
    EXPECT_EQ(after_closing.exit_code, 0) << after_closing.err;
}

// Unlike a script result, this holds only what the binary wrote to standard error, along with its
// exit code.
struct BinaryRun {
    int exit_code = 0;
    std::string err;
};

// The game binary with `arguments`, its standard error caught.
BinaryRun run_binary(const std::string& arguments) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is sent to /dev/null. The other way round, both would be discarded.
    const std::string command = std::string(BUSDRIVE_BINARY) + " " + arguments + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    BinaryRun run;
    std::array<char, 512> chunk{};
    while (size_t got = fread(chunk.data(), 1, chunk.size(), pipe)) run.err.append(chunk.data(), got);
    const int status = pclose(pipe);
    // A process killed by a signal gives -1, so a crash cannot pass for one of the expected exit
    // codes.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A script on standard input that never ends a line is refused at the line cap; one that goes
// quiet without closing still ends on SIGTERM, with the store saved.
TEST(CommandLine, StandardInputThatNeverEndsOrGoesQuietCannotHoldTheRun) {
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "endless");
        TempDir dir;
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(input[0], 0);
            // The child must not keep a write end of its own input, or that input could never
            // reach its end while the child lives.
            close(input[1]);
            freopen("/dev/null", "w", stdout);
            freopen(dir.file("err.txt").c_str(), "w", stderr);
            execl(BUSDRIVE_BINARY, BUSDRIVE_BINARY, "--headless", "--script", "-", "--store", dir.file("s.db").c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        // With the parent's read end closed, the child is the only reader, so a write after it has
        // gone fails instead of blocking on a full pipe.
        close(input[0]);
        // A write to a pipe without readers would otherwise kill the test process; with the signal
        // ignored, write returns -1 and the loop below stops. The setting stays in force for the
        // rest of the process.
        signal(SIGPIPE, SIG_IGN);
        const std::string start = "set-int level1stars 3\nframes 2\n";
        ASSERT_EQ(write(input[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
        // One chunk just fills the 4096 byte cap and the next one passes it. The loop offers at
        // most 64 chunks, 262144 bytes, and none holds a line end.
        const std::string endless(4096, 'x');
        for (int i = 0; i < 64 && !quiet; ++i)
            if (write(input[1], endless.data(), endless.size()) < 0) break;  // the run has stopped reading
        if (quiet) {
            // Gives the child time to start, run the two lines and wait for more before the signal
            // comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(child, SIGTERM);
        }
        int status = 0;
        // The wait comes before the write end is closed. Closing first would give the child an end
        // of input, and it could finish for that reason rather than by the cap or the signal.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(input[1]);
        ASSERT_TRUE(WIFEXITED(status));
        // A run stopped by SIGTERM still exits by itself, with 128 + 15 = 143; the endless line is
        // an ordinary script error with 1.
        EXPECT_EQ(WEXITSTATUS(status), quiet ? 128 + SIGTERM : 1);
        std::ifstream err(dir.file("err.txt"));
        const std::string said((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(said.find(quiet ? "stopped by signal 15" : "script line 3: the line is longer than 4096 bytes"),
                  std::string::npos) << said;
        // The value set on the first line must be in the store in both cases, so a script error
        // does not lose what was set before it.
        EXPECT_EQ(SettingsStore(dir.file("s.db")).get_int("level1stars"), 3);
    }
}

TEST(CommandLine, MalformedArgumentsGetOneErrorLineEach) {
    TempDir dir;
    const std::string script = dir.file("one.txt");
    std::ofstream(script) << "frames 1\n";
    // The bad values differ in kind: 0.5abc has trailing text, 1e-9 is a number below the range,
    // and 0x1p-3 equals 0.125, which is in range but written in hexadecimal. A folder given as the
    // script is refused just like a missing file.
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --script " + script + " --dt 0.5abc", "busdrive: --dt 0.5abc is not a number of seconds from 0.0001 to 1"},
        {"--headless --script " + script + " --dt 1e-9", "--dt 1e-9 is not a number of seconds from 0.0001 to 1"},
        {"--headless --script " + script + " --dt 0x1p-3", "--dt 0x1p-3 is not a number"},
        {"--screenshot x.png --frames 99999999999", "busdrive: --frames 99999999999 is not a whole number from 1 to 1000000"},
        {"--screenshot x.png --frames 0", "--frames 0 is not a whole number from 1 to 1000000"},
        {"--headless --script " + dir.path(), "busdrive: --script " + dir.path() + " is not a readable file"},
        {"--headless --script " + dir.file("missing.txt"), "is not a readable file"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        const BinaryRun run = run_binary(arguments);
        // A bad command line exits with 2, which sets it apart from an error in a script, which
        // exits with 1.
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The arguments are refused before any picture is written. The path is relative, so the
    // working directory must not already hold an x.png.
    EXPECT_FALSE(fs::exists("x.png"));
}

}  // namespace
