// The designer's loop through the real window: a level file played in the gameplay scene is
// rebuilt when it is saved; a save with a problem keeps the running level and shows the error
// line on screen until a good save replaces it. Needs a display (Xvfb will do).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/level_file_watch.h"
#include "content/shipped_levels.h"
#include "frontend/main_menu_script_new.h"
#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "platform/settings_store.h"

namespace {

std::string level_text(const std::string& points, const std::string& extra = "") {
    return "theme = \"grass\"\n[road]\npoints = " + points + "\n" + extra;
}

class LevelReload : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenuScriptNew::isSoundOn = false;
        save(level_text("[[0, 0], [0, 200]]"));
        watch = std::make_unique<LevelFileWatch>(file);
        ASSERT_TRUE(watch->load());
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.first_scene = scenes::kLevel1;
        options.on_engine_ready = [this](Engine& engine) { watch->prepare_store(engine.store()); };
        options.before_frame = [this](Engine& engine) { watch->poll(engine); };
        game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
        if (!game) GTEST_SKIP() << "no display";
        frames(3);
    }
    void TearDown() override {
        game.reset();
        play_shipped_levels();
    }

    // Writes the file with a modification time of its own, as a later save would have.
    void save(const std::string& text) {
        std::ofstream(file) << text;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++saves));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) game->frame(1.0f / 60.0f);
    }
    static constexpr int kRightAngleArcPieces = 15;  // a square bend is drawn as this many short pieces
    int road_segments() {
        int count = 0;
        game->engine().for_each_object([&](SceneObject& object) { count += object.name() == "Road Segment"; });
        return count;
    }
    std::string error_on_screen() {
        SceneObject* shown = game->engine().find_by_name_quiet(LevelFileWatch::kErrorTextName);
        return shown ? shown->get<UiText>()->text : "";
    }

    LogCapture log;
    TempDir dir;
    std::string file = dir.file("level03.toml");
    int saves = 0;
    std::unique_ptr<LevelFileWatch> watch;
    std::unique_ptr<WindowedGame> game;
};

TEST_F(LevelReload, ASaveRebuildsTheLevelAndABadSaveKeepsItWithTheErrorOnScreen) {
    EXPECT_EQ(game->engine().store().get_int(keys::kCurrentLevel, -1), 2) << "level03.toml plays as level 3";
    EXPECT_NE(game->engine().find_by_name_quiet("Level 3"), nullptr);
    EXPECT_EQ(road_segments(), 1);

    // Paused, and a completion has moved "CurrentLevel" on: the rebuilt level plays as level 3 again.
    game->engine().set_time_scale(0.0f);
    game->engine().store().set_int(keys::kCurrentLevel, 3);
    save(level_text("[[0, 0], [0, 100], [80, 100]]"));
    frames(3);
    EXPECT_EQ(road_segments(), 2 + kRightAngleArcPieces);
    EXPECT_EQ(game->engine().store().get_int(keys::kCurrentLevel, -1), 2);
    EXPECT_FLOAT_EQ(game->engine().time().time_scale, 1.0f);
    EXPECT_TRUE(log.has_debug("level file: level03.toml reloaded"));
    EXPECT_NE(game->engine().find_by_name_quiet("ObjectiveDialog"), nullptr) << "the rebuilt level opens as a player meets it";
    EXPECT_EQ(error_on_screen(), "");

    save(level_text("[[0, 0], [0, 100], [80, 100]]", "bogus = 1\n"));
    frames(3);
    EXPECT_EQ(road_segments(), 2 + kRightAngleArcPieces) << "the running level stays";
    EXPECT_EQ(error_on_screen(), "level03.toml:4:1: road.bogus: unknown key");
    EXPECT_TRUE(log.has_error("level03.toml:4:1: road.bogus: unknown key"));

    save(level_text("[[0, 0], [0, 100], [80, 100], [80, 200]]"));
    frames(3);
    EXPECT_EQ(road_segments(), 3 + 2 * kRightAngleArcPieces);
    EXPECT_EQ(error_on_screen(), "");
}

// What the file is swapped for under the running level is looked at without waiting: a FIFO or a
// device is refused in one line and the level plays on. The alarm ends the test should a frame block.
TEST_F(LevelReload, AFifoOrADeviceSwappedInIsRefusedWithoutBlockingTheWindow) {
    struct Case {
        const char* name;
        std::function<void()> swap_in;
        const char* said;
    };
    const Case cases[] = {
        {"a FIFO", [this] { mkfifo(file.c_str(), 0600); }, "a FIFO, not a regular file"},
        {"a link to /dev/zero", [this] { std::filesystem::create_symlink("/dev/zero", file); }, "a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        c.swap_in();
        alarm(30);
        frames(3);
        alarm(0);
        EXPECT_NE(error_on_screen().find(c.said), std::string::npos) << error_on_screen();
        EXPECT_EQ(road_segments(), 1) << "the running level stays";
        std::filesystem::remove(file);
        save(level_text("[[0, 0], [0, 200]]"));
        frames(3);
        EXPECT_EQ(error_on_screen(), "");
    }
}

}  // namespace
