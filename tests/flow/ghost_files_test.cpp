// Ghosts kept as replay files in the ghosts folder beside the store: a later start of the game
// races the run an earlier one kept, a better run replaces the file, and a ghost file that cannot
// be trusted is one line and no ghost while the level plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/best_run.h"
#include "game/replay.h"
#include "tests/flow/ghost_fixture.h"

namespace {

// One start of the game on the store in `dir`, its ghosts kept beside it: level 1 with bus 2,
// completed `after_s` seconds after the objective. Notes the ghost's path, if it had one, and
// the error lines.
struct Start {
    bool had_ghost = false;
    std::vector<PoseSample> ghost_samples;
    std::vector<std::string> errors;
};

Start play_level_1(const TempDir& dir, float after_s) {
    LogCapture log;
    EngineOptions options;
    options.store_path = dir.file("settings.db");
    KeptGhosts on_disk;
    on_disk.keep_in(run_folders_beside(dir.file("settings.db")));
    const std::unique_ptr<Engine> started = start_fresh(0, 2, on_disk, std::move(options));
    Engine& engine = *started;
    Start start;
    if (SceneObject* ghost = ghost_of(engine)) {
        start.had_ghost = true;
        start.ghost_samples = ghost->get<PoseFollower>()->track.samples();
    }
    EXPECT_TRUE(engine.press_button(*engine.find_by_name("OkButton")));
    engine.services().held_drive = {0.3f, 0.1f, false};  // a slow drive that finishes nothing
    step_seconds(engine, after_s);
    engine.find_first<GameplayScript>()->complete_now();
    step_frames(engine, 2);
    start.errors = log.errors;
    return start;
}

std::filesystem::path ghost_file(const TempDir& dir) { return std::filesystem::path(dir.path()) / "ghosts" / "level01-bus2.replay"; }

TEST(GhostFiles, ALaterStartRacesTheKeptRunAndABetterRunReplacesIt) {
    TempDir dir;
    EXPECT_FALSE(play_level_1(dir, 30.0f).had_ghost) << "nothing kept on a fresh install";
    ASSERT_TRUE(std::filesystem::exists(ghost_file(dir)));
    const ReplayRead kept = read_replay(ghost_file(dir).string());
    ASSERT_TRUE(kept.replay) << kept.error;
    EXPECT_EQ(kept.replay->ending.ending, RunEnding::complete);
    EXPECT_EQ(kept.replay->bus, 2);

    const Start second = play_level_1(dir, 20.0f);  // faster: replaces the first
    ASSERT_TRUE(second.had_ghost);
    ASSERT_EQ(second.ghost_samples.size(), kept.replay->vehicle_track.samples().size());
    EXPECT_NEAR(second.ghost_samples.back().time_s, 30.0f, 0.05f);
    const Start third = play_level_1(dir, 25.0f);  // slower: keeps the second
    ASSERT_TRUE(third.had_ghost);
    EXPECT_NEAR(third.ghost_samples.back().time_s, 20.0f, 0.05f);
    EXPECT_TRUE(third.errors.empty()) << third.errors.front();
}

struct HostileGhost {
    const char* what;
    std::function<void(const std::filesystem::path& file)> spoil;
};

TEST(GhostFiles, AGhostFileThatCannotBeTrustedIsOneLineAndNoGhost) {
    const HostileGhost cases[] = {
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
        {"random bytes", [](const auto& file) { std::ofstream(file, std::ios::binary) << "not a replay at all, only words"; }},
        {"another level's run", [](const auto& file) {
             Replay other = *read_replay(file.string()).replay;
             other.level_index = 3;
             std::string error;
             ASSERT_TRUE(write_replay(file.string(), other, error)) << error;
         }},
        {"a failed run", [](const auto& file) {
             Replay failed = *read_replay(file.string()).replay;
             failed.ending.ending = RunEnding::failed;
             std::string error;
             ASSERT_TRUE(write_replay(file.string(), failed, error)) << error;
         }},
    };
    for (const HostileGhost& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        play_level_1(dir, 30.0f);
        c.spoil(ghost_file(dir));
        const Start next = play_level_1(dir, 40.0f);
        EXPECT_FALSE(next.had_ghost);
        std::string all_errors;
        for (const std::string& error : next.errors) all_errors += "\n  " + error;
        ASSERT_EQ(next.errors.size(), 1u) << all_errors;
        EXPECT_NE(next.errors.front().find("ghost"), std::string::npos) << next.errors.front();
    }
}

}  // namespace
