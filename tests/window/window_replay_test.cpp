// A run played in the real window, with the uneven frame times a window gets, keys through SDL's
// event queue (Tab and Enter on the objective, F9 for the autopilot, Escape to pause and resume)
// and the window losing focus, is recorded and re-runs headless to the same end; and the complete
// dialog's Replay button watches the run just played. Needs a display (Xvfb will do); without one
// these are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/run_recorder.h"
#include "app/watched_replay.h"
#include "flow/gameplay_script.h"
#include "flow/pause_key_script.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"
#include "platform/window/replay_controls.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/menu_window_fixture.h"

namespace {
// Frame times as a busy window sees them: never two alike in a row, a stall clamped to 0.1 s.
float uneven_frame_s(int frame) {
    const float pattern[] = {1.0f / 60.0f, 0.0213f, 1.0f / 144.0f, 0.0331f, 0.0167f, 0.25f, 0.0099f};
    return pattern[frame % 7] * (1.0f + 0.001f * float(frame % 13));
}

TEST(WindowReplay, AWindowRunReRunsHeadlessToTheSameEnd) {
    TempDir dir;
    RunOutcome played;
    {
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.first_scene = scenes::kLevel1;
        const RecorderHooks hooks = recorder_hooks({BUSDRIVE_VERSION, "", RunFolders{dir.path(), dir.path()}});
        options.after_frame = hooks.after_frame;
        options.before_close = hooks.before_close;
        options.on_focus_lost = [](Engine& engine) {
            if (InputRecorder* recorder = engine.input_recorder()) recorder->record_focus_lost();
            pause_running_level(engine);
        };
        auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
        if (!game) GTEST_SKIP() << "no display";
        int frame = 0;
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) game->frame(uneven_frame_s(frame++));
        };
        frames(3);
        for (SDL_Scancode key : {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN, SDL_SCANCODE_F9}) {
            push_key(key);
            frames(2);
        }
        ASSERT_TRUE(game->engine().services().autopilot_on) << "F9 switched the autopilot on";
        GameplayScript* controller = game->engine().find_first<GameplayScript>();
        ASSERT_TRUE(controller);
        const Vec3 start = controller->outcome().bus_position;
        frames(240);
        push_key(SDL_SCANCODE_ESCAPE);
        frames(20);
        push_key(SDL_SCANCODE_ESCAPE);
        frames(60);
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&focus);
        frames(30);
        push_key(SDL_SCANCODE_ESCAPE);
        frames(120);
        played = controller->outcome();
        EXPECT_GT(glm::distance(played.bus_position, start), 5.0f) << "the bus drove off";
    }
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);
    const ReplayRead read = read_replay(replays[0].string());
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->ending, played) << "the window's own end was kept";
    size_t focus_losses = 0, presses = 0, frame_times = 0;
    float last_dt_s = -1.0f;
    for (const ReplayFrame& frame : read.replay->frames) {
        for (const ReplayEvent& event : frame.events)
            (event.kind == ReplayEvent::Kind::focus_lost ? focus_losses : presses) += 1;
        frame_times += frame.dt_s != last_dt_s ? 1 : 0;
        last_dt_s = frame.dt_s;
    }
    EXPECT_EQ(focus_losses, 1u);
    EXPECT_EQ(presses, 2u) << "Enter pressed and released the objective's Ok";
    EXPECT_EQ(frame_times, read.replay->frames.size()) << "every frame's own time";

    std::string out;
    FILE* pipe = popen((std::string(BUSDRIVE_BINARY) + " --headless --replay " + replays[0].string() + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << out;
    EXPECT_EQ(out, outcome_text(played) + "\n");
}

bool is_shown(Engine& engine, const char* name) { return engine.find_by_name_quiet(name) != nullptr; }

// Level 1 played to its end by the autopilot in the window, then watched again from its complete
// dialog's Replay button: at the chosen speed, paused, seeking both ways, to the same end; the
// game under it stands still and has its own values back when the replay is closed.
TEST(WindowReplay, TheCompleteDialogsReplayShowsTheRunJustPlayed) {
    WindowOptions options = demo_level_options();
    const RecorderHooks hooks = recorder_hooks({BUSDRIVE_VERSION, "", std::nullopt});
    options.after_frame = hooks.after_frame;
    options.before_close = hooks.before_close;
    options.last_run = last_run_to_watch(hooks);
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game) GTEST_SKIP() << "no display";
    Engine& engine = game->engine();
    auto press = [&](const char* name) {
        SceneObject* button = engine.find_by_name(name);
        ASSERT_TRUE(button && engine.press_button(*button)) << name;
        engine.release_button(*button);
    };
    for (int i = 0; i < 3; ++i) game->frame(1.0f / 30.0f);
    press("OkButton");
    for (int i = 0; i < 6000 && !is_shown(engine, "GameCompleteDialog"); ++i) game->frame(1.0f / 30.0f);
    ASSERT_TRUE(is_shown(engine, "GameCompleteDialog"));
    const RunOutcome played = engine.find_first<GameplayScript>()->outcome();
    press("ReplayButton");
    game->frame(1.0f / 30.0f);
    ReplayControls* watching = game->watching();
    ASSERT_TRUE(watching) << "the Replay button shows the run";
    const uint64_t game_frame = engine.time().frame;

    watching->set_speed(3);  // 4x: a recorded frame of 1/30 s every 1/120 s of the window's time
    const size_t before = static_cast<size_t>(watching->played_s() * 30.0 + 0.5);
    for (int i = 0; i < 10; ++i) game->frame(1.0f / 60.0f);
    EXPECT_NEAR(watching->played_s() * 30.0, before + 20.0, 1.0);
    push_key(SDL_SCANCODE_SPACE);
    game->frame(1.0f / 60.0f);
    const double paused_at_s = watching->played_s();
    push_key(SDL_SCANCODE_F9);  // the player's keys do not reach the run
    for (int i = 0; i < 5; ++i) game->frame(1.0f / 60.0f);
    EXPECT_TRUE(watching->is_paused());
    EXPECT_EQ(watching->played_s(), paused_at_s);

    watching->seek(0.6f);
    EXPECT_NEAR(watching->played_s() / watching->length_s(), 0.6, 0.01);
    watching->switch_camera();
    watching->seek(0.1f);
    EXPECT_NEAR(watching->played_s() / watching->length_s(), 0.1, 0.01) << "back by running again from the start";
    const ChaseCamera* camera = watching->engine().find_first<ChaseCamera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->view(), ChaseCamera::View::cockpit) << "the view chosen holds through a seek back";
    watching->seek(1.0f);
    const GameplayScript* watched = watching->engine().find_first<GameplayScript>();
    ASSERT_TRUE(watched);
    EXPECT_TRUE(ends_alike(watched->outcome(), played)) << outcome_text(watched->outcome());
    EXPECT_EQ(engine.time().frame, game_frame) << "the game stands still while its run is watched";

    push_key(SDL_SCANCODE_ESCAPE);
    game->frame(1.0f / 60.0f);
    EXPECT_FALSE(game->watching());
    EXPECT_TRUE(GameplayScript::isGameComplete) << "the game's own values are back";
    game->frame(1.0f / 60.0f);
    EXPECT_TRUE(is_shown(engine, "GameCompleteDialog"));
}
}  // namespace
