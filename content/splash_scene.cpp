// The splash: the game's logo on a sky backdrop for a moment, then on to the main menu.
#include "content/frontend_kit.h"
#include "flow/game_keys.h"
#include "frontend/logo.h"

namespace {
constexpr float kLogoTime_s = 2.5f;

void build_splash(Engine& engine) {
    build_backdrop(engine, nullptr, "Splash Backdrop", frontend_colours::kSky);
    ui_image(engine, nullptr, "Splash Road", "", ui_rect(0.5f, 1.0f, 0, -70, 4000, 140), frontend_colours::kAsphalt);
    SceneObject& badge = engine.create("Logo");
    auto& image = badge.add<UiImage>();
    image.sprite = "logo";
    image.colour = frontend_colours::kOrange;
    image.rect = ui_centre(0, -40, 640, 180);
    ui_text(engine, &badge, "Logo Title", "BUS DRIVE", ui_centre(110, -40, 340, 90), 64.0f);
    ui_text(engine, nullptr, "Splash Caption", "City routes, ten levels, five buses", ui_centre(0, 110, 900, 50), 30.0f);
    // The logo moves on by itself once it has been seen.
    badge.add<logo>().invoke("next", kLogoTime_s);
}
}  // namespace

BUSDRIVE_REGISTER_SCENE(scenes::kSplash, scenes::kSplashIndex, build_splash);
