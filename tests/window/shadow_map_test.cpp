// The sun's shadow map is drawn again only when what it shows changes, and the kept map never
// shows a stale shadow.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/window/window_app.h"
#include "tests/window/demo_scene_fixture.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;

std::unique_ptr<WindowedGame> open_game(const std::string& scene, bool with_demo_scene) {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.first_scene = scene;
    if (with_demo_scene) options.on_engine_ready = add_window_demo_scene;
    options.quality = QualityChoice::low;
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

ShadowRedraws redraws_over(WindowedGame& game, int frames) {
    const ShadowRedraws before = game.shadow_redraws();
    for (int i = 0; i < frames; ++i) game.frame(kFrame_s);
    const ShadowRedraws after = game.shadow_redraws();
    std::printf("shadow redraws over %d frames: %d still, %d moving\n", frames, after.still - before.still,
                after.moving - before.moving);
    return {after.still - before.still, after.moving - before.moving};
}

// The bus waits behind the objective dialog, settling on its springs; only the coins and a sign
// turn, and they are drawn over the kept map.
TEST(ShadowMap, IsKeptWhileTheBusStands) {
    auto game = open_game(scenes::kLevel1, false);
    if (!game) GTEST_SKIP() << "no display";
    for (int i = 0; i < 10; ++i) game->frame(kFrame_s);
    EXPECT_LE(redraws_over(*game, 120).still, 2);
}

TEST(ShadowMap, IsDrawnOnceForASceneStandingStill) {
    auto game = open_game(kWindowDemoScene, true);
    if (!game) GTEST_SKIP() << "no display";
    game->frame(kFrame_s);
    const ShadowRedraws redraws = redraws_over(*game, 120);
    EXPECT_LE(redraws.still, 1);
    EXPECT_EQ(redraws.moving, 0);
}

// Driving, the bus is drawn over the kept map each frame, and the map of what stands still is
// drawn again only as the sun's box steps after the camera.
TEST(ShadowMap, DrivingRedrawsOnlyTheMovingCastersEachFrame) {
    auto game = open_game(scenes::kLevel1, false);
    if (!game) GTEST_SKIP() << "no display";
    for (int i = 0; i < 3; ++i) game->frame(kFrame_s);
    if (SceneObject* ok = game->engine().find_by_name_quiet("OkButton"); ok && game->engine().press_button(*ok))
        game->engine().release_button(*ok);
    game->engine().services().autopilot_on = true;
    for (int i = 0; i < 60; ++i) game->frame(kFrame_s);
    const ShadowRedraws redraws = redraws_over(*game, 120);
    EXPECT_GE(redraws.moving, 100) << "the moving bus's shadow was not drawn";
    EXPECT_LE(redraws.still, 40);
}
}  // namespace
