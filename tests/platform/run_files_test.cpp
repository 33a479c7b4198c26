// Recorded runs are written whole beside the store, and the replays and ghosts folders together
// stay under their cap: leftovers of a killed write go first, then the oldest replays; a ghost is
// never removed to make room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/run_files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
// Makes a file of exactly count bytes whose age the test chooses. The temporary stream is closed
// at the end of its own statement, so the time is set after the last bytes are flushed and that
// flush cannot overwrite it.
void write_bytes(const fs::path& path, size_t count, fs::file_time_type changed) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
    fs::last_write_time(path, changed);
}

// Sorted because directory_iterator gives no fixed order. Names starting with a dot are listed
// too, so a temporary file left behind shows up in the comparisons.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RunFiles, TheFoldersLieBesideTheStore) {
    const RunFolders folders = run_folders_beside("/home/p/.local/share/busdrive/settings.db");
    EXPECT_EQ(folders.replays, fs::path("/home/p/.local/share/busdrive/replays"));
    EXPECT_EQ(folders.ghosts, fs::path("/home/p/.local/share/busdrive/ghosts"));
}

TEST(RunFiles, OverTheCapTheOldestReplaysGoAndGhostsStay) {
    TempDir dir;
    const RunFolders folders = run_folders_beside(dir.file("settings.db"));
    const auto now = fs::file_time_type::clock::now();
    const auto minutes_ago = [&](int minutes) { return now - std::chrono::minutes(minutes); };
    // By age alone this ghost would be the first to go, so its survival shows that ghosts are
    // exempt and not merely recent.
    write_bytes(folders.ghosts / "level01-bus1.replay", 400, minutes_ago(100));  // the oldest of all
    write_bytes(folders.replays / "a-oldest.replay", 100, minutes_ago(50));
    write_bytes(folders.replays / "b-older.replay", 100, minutes_ago(40));
    write_bytes(folders.replays / "c-newer.replay", 100, minutes_ago(30));
    // Newer than the three replays, so removal by age alone would spare it and take c-newer
    // instead.
    write_bytes(folders.replays / ".busdrive-write.AbC123", 100, minutes_ago(1));  // a killed write's leftover

    std::string error;
    const std::vector<uint8_t> run(150, 7);
    // The files hold 800 bytes and the new run brings 150, making 950 against a cap of 700.
    // Dropping the leftover gives 850, a-oldest 750 and b-older 650, which fits, so c-newer stays.
    ASSERT_TRUE(save_run_file(folders, folders.replays, "d-new.replay", run, error, 700)) << error;
    EXPECT_EQ(names_in(folders.replays), (std::vector<std::string>{"c-newer.replay", "d-new.replay"}));
    EXPECT_EQ(names_in(folders.ghosts), (std::vector<std::string>{"level01-bus1.replay"}));

    // Ghosts alone over the cap: every replay may go, the ghost still stays.
    trim_run_files(folders, 300);
    EXPECT_TRUE(names_in(folders.replays).empty());
    EXPECT_EQ(names_in(folders.ghosts), (std::vector<std::string>{"level01-bus1.replay"}));
}

TEST(RunFiles, ASaveReplacesAFileOfTheSameNameWholeAndSaysWhyItCannot) {
    TempDir dir;
    const RunFolders folders = run_folders_beside(dir.file("settings.db"));
    std::string error;
    ASSERT_TRUE(save_run_file(folders, folders.ghosts, "best.replay", std::vector<uint8_t>(10, 1), error)) << error;
    // Shorter than the first save, so a size of 3 proves that no tail of the old 10 bytes remains.
    ASSERT_TRUE(save_run_file(folders, folders.ghosts, "best.replay", std::vector<uint8_t>(3, 2), error)) << error;
    EXPECT_EQ(fs::file_size(folders.ghosts / "best.replay"), 3u);
    EXPECT_EQ(names_in(folders.ghosts), (std::vector<std::string>{"best.replay"})) << "no temporary file left";

    std::ofstream(dir.file("blocked")) << "a file where a folder should be";
    // Both folders lie beneath a regular file, so creating them must fail whatever the user's
    // permissions.
    const RunFolders blocked{dir.file("blocked") + "/replays", dir.file("blocked") + "/ghosts"};
    EXPECT_FALSE(save_run_file(blocked, blocked.replays, "x.replay", std::vector<uint8_t>(3, 2), error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    // Here the folder exists but a directory holds the target name, so the save gets past making
    // the folder and fails later.
    fs::create_directories(folders.replays / "taken.replay");
    EXPECT_FALSE(save_run_file(folders, folders.replays, "taken.replay", std::vector<uint8_t>(3, 2), error));
    EXPECT_FALSE(error.empty());
}
}  // namespace
