// The designer's commands and a broken shipped level, through the real busdrive binary: a level
// file with a problem is one error line and no run, a map is a PNG, and a shipped level whose
// file cannot be played is marked on the level list and cannot be chosen while the others can.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/test_support.h"

namespace {

// Each test writes its input into a fresh TempDir, has run() start the binary through the shell,
// and judges it by its exit code, its printed text and the files it leaves. The expected texts are
// exact parts of the game's messages, so rewording a message there means changing it here.
// GameCopy adds a second setup: a copied binary whose neighbouring levels folder the test
// controls, where the folder has to be filled before choose() starts the game.
struct BinaryRun {
    int exit_code;
    std::string output;
};

// Joins the two strings with a space and hands them to the shell, so `binary` may itself be a
// command with arguments, such as "timeout 60" with the game's path leading `args`. Standard error
// is merged into the output, which lets the tests find error lines there.
BinaryRun run(const std::string& binary, const std::string& args) {
    BinaryRun result{0, ""};
    FILE* pipe = popen((binary + " " + args + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    // A pipe that never opened or a child ended by a signal gives -1, a code no test here expects.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shipped(const std::string& name) { return std::string(BUSDRIVE_SOURCE_DIR) + "/content/levels/" + name; }

TEST(LevelCommands, AHeadlessRunOfABrokenFileIsItsErrorLineAndExitOne) {
    TempDir dir;
    // The road runs from (0, 0) to (0, 100), 100 m, so 500 lies past its end. `at_m` is the sixth
    // line and its value starts at column 8, hence the 6:8 below.
    std::ofstream(dir.file("bad.toml")) << "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 100]]\n[[piece]]\nkind = \"stop_bay\"\nat_m = 500\n";
    std::ofstream(dir.file("script.txt")) << "frames 2\n";
    const BinaryRun result = run(BUSDRIVE_BINARY, "--headless --level " + dir.file("bad.toml") + " --script " + dir.file("script.txt"));
    EXPECT_EQ(result.exit_code, 1);
    // Compares the whole output, so one extra line from the game fails the test too.
    EXPECT_EQ(result.output, "bad.toml:6:8: piece[0].at_m: 500 is beyond the road's end (100 m)\n");
}

TEST(LevelCommands, MapIsAPngOfTheLevel) {
    TempDir dir;
    const BinaryRun result = run(BUSDRIVE_BINARY, "--map " + shipped("level01.toml") + " --out " + dir.file("map.png"));
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::ifstream png(dir.file("map.png"), std::ios::binary);
    // Zeroed, so a short or missing file compares as zeros instead of stray memory. The PNG
    // signature has its letters in bytes 1 to 3, after one non-ASCII byte.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(dir.file("map.png")), 5000u);
}

TEST(LevelCommands, MapOfABrokenFileOrWithoutOutIsRefused) {
    TempDir dir;
    std::ofstream(dir.file("bad.toml")) << "theme = \"ice\"\n[road]\npoints = [[0, 0], [0, 100]]\n";
    const BinaryRun broken = run(BUSDRIVE_BINARY, "--map " + dir.file("bad.toml") + " --out " + dir.file("map.png"));
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_EQ(broken.output, "bad.toml:1:9: theme: \"ice\" is not one of grass, dry_grass, sand\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("map.png")));
    // A missing --out is a command line mistake and exits 2, while a level file with a problem
    // exits 1.
    EXPECT_EQ(run(BUSDRIVE_BINARY, "--map " + shipped("level01.toml")).exit_code, 2);
}

std::string repeated(const std::string& part, int times) {
    std::string out;
    out.reserve(part.size() * times);
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

const std::string kRoad = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 300]]\n";

// --out never writes over the level it draws, under any name, nor into a FIFO.
TEST(LevelCommands, MapNeverWritesOverItsInputOrIntoAFifo) {
    TempDir dir;
    std::filesystem::copy_file(shipped("level01.toml"), dir.file("level01.toml"));
    std::filesystem::create_symlink(dir.file("level01.toml"), dir.file("link.png"));
    // Taken before the game runs and compared after all three attempts, so a write through any of
    // the names would show.
    const std::string before = [&] {
        std::ifstream in(dir.file("level01.toml"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The same file by its plain path, by a path spelled differently and through a symlink:
    // comparing path strings would catch just the first.
    for (const std::string& out : {dir.file("level01.toml"), dir.path() + "/./level01.toml", dir.file("link.png")}) {
        const BinaryRun result = run(BUSDRIVE_BINARY, "--map " + dir.file("level01.toml") + " --out " + out);
        EXPECT_EQ(result.exit_code, 2) << out;
        EXPECT_NE(result.output.find("is the level file itself; nothing written"), std::string::npos) << result.output;
    }
    std::ifstream after(dir.file("level01.toml"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    mkfifo(dir.file("fifo.png").c_str(), 0600);
    // Opening a FIFO for writing normally blocks until a reader comes, and none does here. A hang
    // would end as exit code 124 from `timeout`, not the 1 expected below.
    const BinaryRun fifo = run("timeout 60", std::string(BUSDRIVE_BINARY) + " --map " + dir.file("level01.toml") + " --out " + dir.file("fifo.png"));
    EXPECT_EQ(fifo.exit_code, 1);
    EXPECT_NE(fifo.output.find("not a regular file"), std::string::npos) << fifo.output;
}

// Level files made to hang, crash or flood the game: each is refused or loaded at once, in at
// most a page of lines, exits 1, and nothing it holds reaches the terminal raw. `timeout` turns a
// hang into a failure instead of a stuck suite.
TEST(LevelCommands, HostileLevelFilesGiveABoundedAnswerAndExitOne) {
    // `make` puts the hostile thing at the given path, `said` must occur in the output, and
    // `most_lines` caps its newlines.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* said;
        size_t most_lines;
    };
    // The inner lambda keeps its own copy of the content, as it runs long after this call has
    // returned.
    const auto text = [](std::string content) { return [content](const std::string& p) { std::ofstream(p) << content; }; };
    // The sizes pick which limit answers. A stop_bay piece is 39 bytes, so 100,000 of them (3.9
    // MB) break the file size limit, while 20,000 (780 kB) fit and reach the overlap check. There
    // 19,999 pieces overlap an earlier one: 20 lines are printed and the last counts the other
    // 19,979, making 21. Repeated road points work alike, with 99,999 repeats less 20. The control
    // bytes are written as TOML escapes, so they come into being when the file is parsed.
    const Case cases[] = {
        {"a 50,000-deep dotted key", text(repeated("a.", 50000) + "a = 1\n"), "nested deeper than 64 levels", 1},
        {"a 50,000-deep table header", text("[" + repeated("a.", 50000) + "a]\n"), "nested deeper than 64 levels", 1},
        {"50,000 nested arrays", text("x = " + repeated("[", 50000) + repeated("]", 50000) + "\n"), "nested deeper", 1},
        {"50,000 nested inline tables", text("x = " + repeated("{a = ", 50000) + "1" + repeated("}", 50000) + "\n"),
         "nested deeper", 1},
        {"100,000 pieces", text(kRoad + repeated("[[piece]]\nkind = \"stop_bay\"\nat_m = 125\n", 100000)),
         "a level file may hold at most 1048576", 1},
        {"20,000 overlapping pieces", text(kRoad + repeated("[[piece]]\nkind = \"stop_bay\"\nat_m = 125\n", 20000)),
         ": … and 19979 more", 21},
        {"a million road points", text("theme = \"grass\"\n[road]\npoints = [" + repeated("[0, 0], ", 1000000) + "]\n"),
         "a level file may hold at most", 1},
        {"road points that repeat", text("theme = \"grass\"\n[road]\npoints = [" + repeated("[0, 0], ", 100000) + "]\n"),
         ": … and 99979 more", 21},
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "a FIFO, not a regular file", 1},
        {"/dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "a device, not a regular file", 1},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "a folder, not a regular file", 1},
        {"control bytes in keys and texts",
         text(kRoad + "\"\\u001b]0;owned\\u0007\" = 1\n[[piece]]\nkind = \"\\u001b[2J\\u009b\"\nat_m = 5\n"),
         "unknown piece kind \"\\x1b[2J\\xc2\\x9b\"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string level = dir.file("hostile.toml");
        c.make(level);
        std::ofstream(dir.file("script.txt")) << "frames 2\n";
        // Playing and drawing a map are separate commands, and both must refuse the file in the
        // same way.
        for (const std::string& command : {"--headless --level " + level + " --script " + dir.file("script.txt"),
                                           "--map " + level + " --out " + dir.file("map.png")}) {
            const BinaryRun result = run("timeout 60", std::string(BUSDRIVE_BINARY) + " " + command);
            EXPECT_EQ(result.exit_code, 1) << command;
            EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output.substr(0, 2000);
            EXPECT_LE(std::count(result.output.begin(), result.output.end(), '\n'), static_cast<long>(c.most_lines))
                << result.output.substr(0, 2000);
            // The messages may show an escape byte spelled out as \x1b, but the byte itself would
            // let a level file steer the terminal.
            EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "a raw escape byte";
            EXPECT_FALSE(std::filesystem::exists(dir.file("map.png")));
        }
    }
}

// The game looks for its levels beside its own binary: a copy of the binary plays the level folder
// beside it, or none.
class GameCopy : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(BUSDRIVE_BINARY, binary);
        std::filesystem::permissions(binary, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    }
    // The shipped levels beside the copy, with a line put before the third file's first.
    void add_levels_breaking_the_third(const std::string& first_line) {
        const std::filesystem::path folder = std::filesystem::path(dir.path()) / "levels";
        std::filesystem::create_directory(folder);
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BUSDRIVE_SOURCE_DIR) + "/content/levels"))
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        // The text is read in full before the output stream below opens the same file, because
        // opening it for writing empties it.
        std::ifstream good(folder / "level03.toml");
        const std::string text((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
        // The added line comes ahead of every table header, so it is a top-level key and its error
        // is reported at 1:1.
        std::ofstream(folder / "level03.toml") << first_line << "\n" << text;
    }
    // Prints the level list's texts before pressing the level button, so they are in the output
    // even when the press is refused. Each call overwrites the script, so a test may call it
    // repeatedly.
    BinaryRun choose(const std::string& level_button) {
        std::ofstream(dir.file("script.txt")) << "set-int totalLevels 10\nuntil-scene \"MainMenu 1\" 5\nframes 1\npress Play\n"
                                                 "frames 1\nprint texts\npress " + level_button + "\nframes 1\n";
        return run(binary, "--headless --script " + dir.file("script.txt"));
    }
    // Must stay declared before `binary`, whose initialiser asks it for a path.
    TempDir dir;
    std::string binary = dir.file("busdrive");
};

TEST_F(GameCopy, ABrokenLevelIsMarkedOnTheListAndCannotBeChosenWhileTheOthersCan) {
    add_levels_breaking_the_third("bogus = 1");
    const BinaryRun third = choose("Level 3 Button");
    EXPECT_NE(third.output.find("level03.toml:1:1: bogus: unknown key\n"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("text Unplayable Mark: !"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("button \"Level 3 Button\" cannot be pressed now"), std::string::npos) << third.output;
    EXPECT_EQ(third.exit_code, 1);
    // Same folder with the same broken file, yet exit 0: the 1 above comes from the refused press,
    // not from the bad level being there.
    EXPECT_EQ(choose("Level 4 Button").exit_code, 0);
}

TEST_F(GameCopy, WithoutALevelFolderTheGameSaysWhereItLookedAndGoesOn) {
    const BinaryRun first = choose("Level 1 Button");
    // Stops at "and" because the message goes on to name a second place, which this test leaves
    // open.
    const std::string looked = "levels: no level folder beside the game (looked in " + dir.file("levels") + " and ";
    EXPECT_NE(first.output.find(looked), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("text Level Title: Choose a Level"), std::string::npos) << "the menu still runs";
    EXPECT_NE(first.output.find("button \"Level 1 Button\" cannot be pressed now"), std::string::npos) << first.output;
}

}  // namespace
