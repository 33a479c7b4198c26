#include "content/frontend_kit.h"

namespace {
constexpr float kEverywhere_px = 4000.0f;  // wider and taller than any window's canvas
}  // namespace

void build_click_sound(Engine& engine) { sound_object(engine, nullptr, "buttonclick", "click", false, 0.15f); }

UiImage& build_backdrop(Engine& engine, SceneObject* parent, std::string name, Colour colour) {
    return ui_image(engine, parent, std::move(name), "", ui_centre(0, 0, kEverywhere_px, kEverywhere_px), colour);
}

UiButton& build_press_blocker(Engine& engine, SceneObject* parent, std::string name) {
    return ui_button(engine, parent, std::move(name), "", ui_centre(0, 0, kEverywhere_px, kEverywhere_px), {},
                     frontend_colours::kInvisible);
}

SceneObject& build_dialog(Engine& engine, std::string name, std::string title, Vec2 size_px) {
    SceneObject& root = ui_group(engine, nullptr, name);
    build_backdrop(engine, &root, name + " Backdrop", frontend_colours::kDim);
    build_press_blocker(engine, &root, name + " Blocker");
    ui_panel(engine, &root, name + " Panel", ui_centre(0, 0, size_px.x, size_px.y));
    ui_text(engine, &root, name + " Title", std::move(title), ui_centre(0, -size_px.y * 0.5f + 55.0f, size_px.x - 60, 60),
            44.0f, palette::kGold);
    root.hide();
    return root;
}

LoadingScreen& build_loading_screen(Engine& engine, std::string caption) {
    SceneObject& holder = engine.create("LoadingScreen");
    auto& screen = holder.add<LoadingScreen>();
    SceneObject& overlay = ui_group(engine, &holder, "Loading Overlay");
    build_backdrop(engine, &overlay, "Loading Backdrop", frontend_colours::kNight);
    build_press_blocker(engine, &overlay, "Loading Blocker");
    ui_image(engine, &overlay, "Loading Bus", "bus", ui_centre(0, -120, 300, 165), palette::kGold);
    ui_text(engine, &overlay, "Loading Caption", std::move(caption), ui_centre(0, 30, 900, 60), 44.0f);
    auto& bar = engine.create("Loading Bar", &overlay).add<UiSlider>();
    bar.rect = ui_centre(0, 120, 720, 44);
    overlay.hide();
    screen.LoadingScreenObj = overlay;
    screen.slider = &bar;
    return screen;
}
