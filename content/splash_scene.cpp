// The splash: the game's logo on a sky backdrop for a moment, then on to the main menu.
#include "content/frontend_kit.h"
#include "game/game_keys.h"
#include "frontend/logo.h"

namespace {
constexpr float kLogoTime_s = 2.5f;

void build_splash(Engine& engine) {
    build_backdrop(engine, nullptr, "Splash Backdrop", frontend_colours::kSky);
    build_menu_road(engine);
    SceneObject& badge = build_logo_badge(engine, "Logo", 300.0f).object();
    ui_text(engine, nullptr, "Splash Caption", "City routes, ten levels, five buses", ui_rect(0.5f, 0.0f, 0, 440, 900, 50),
            30.0f);
    // The logo moves on by itself once it has been seen.
    badge.add<logo>().invoke("next", kLogoTime_s);
}
}  // namespace

BUSDRIVE_REGISTER_SCENE(scenes::kSplash, scenes::kSplashIndex, build_splash);
