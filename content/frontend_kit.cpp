/*
 * Builds the front-end screens' shared parts out of the ui_kit helpers. Full-screen covers are
 * oversized rectangles about the screen's centre. The dialog and loading screen builders each
 * stack a backdrop, a press blocker and then their content under one root, and leave that root
 * hidden for other code to show.
 */
#include "content/frontend_kit.h"

#include "game/game_keys.h"

namespace {
constexpr float kEverywhere_px = 4000.0f;
constexpr float kReferenceHeight_px = 720.0f;  // wider and taller than any window's canvas
}  // namespace

void build_click_sound(Engine& engine) { sound_object(engine, nullptr, names::kButtonClick, "click", false, 0.15f); }

UiImage& build_backdrop(Engine& engine, SceneObject* parent, std::string name, Colour colour) {
    return ui_image(engine, parent, std::move(name), "", ui_centre(0, 0, kEverywhere_px, kEverywhere_px), colour);
}

UiButton& build_press_blocker(Engine& engine, SceneObject* parent, std::string name) {
    return ui_button(engine, parent, std::move(name), "", ui_centre(0, 0, kEverywhere_px, kEverywhere_px), {},
                     frontend_colours::kInvisible);
}

void build_menu_road(Engine& engine) {
    // Both strips are centred 70 px above the bottom edge, so the 140 px road just reaches the
    // edge and the line runs along its middle.
    ui_image(engine, nullptr, "Road", "", ui_rect(0.5f, 1.0f, 0, -70, kEverywhere_px, 140), frontend_colours::kAsphalt);
    ui_image(engine, nullptr, "Road Line", "", ui_rect(0.5f, 1.0f, 0, -70, kEverywhere_px, 8), palette::kWhite);
}

UiImage& build_logo_badge(Engine& engine, std::string name, float centre_y_px) {
    // Anchored at the middle like the menu's buttons, so a banner along the top moves them together.
    const float from_middle_px = centre_y_px - kReferenceHeight_px * 0.5f;
    // A centre 200 px from the top becomes 200 - 360 = -160, which is 160 px above the middle. The
    // title is a child of the badge yet repeats this offset, because a child's rectangle is still
    // measured from the screen.
    UiImage& badge = ui_image(engine, nullptr, std::move(name), "logo", ui_centre(0, from_middle_px, 660, 160),
                              frontend_colours::kOrange);
    // Right of the bus the badge draws over its left part, wide enough for the name on one line.
    ui_text(engine, &badge.object(), "Logo Title", "BUS DRIVE", ui_centre(130, from_middle_px, 360, 80), 52.0f);
    return badge;
}

// Each part hangs directly under the root, which raise_dialog relies on. The name is copied rather
// than moved, as every part's own name starts with it.
SceneObject& build_dialog(Engine& engine, std::string name, std::string title, Vec2 size_px) {
    SceneObject& root = ui_group(engine, nullptr, name);
    build_backdrop(engine, &root, name + " Backdrop", frontend_colours::kDim);
    build_press_blocker(engine, &root, name + " Blocker");
    ui_panel(engine, &root, name + " Panel", ui_centre(0, 0, size_px.x, size_px.y));
    // Keeps the title 55 px below the panel's top edge: a 360 px panel gives -180 + 55 = -125.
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
    // Offsets grow downwards, so the bus, caption and bar stack at -120, 30 and 120 without
    // overlapping.
    ui_image(engine, &overlay, "Loading Bus", "bus", ui_centre(0, -120, 300, 165), palette::kGold);
    ui_text(engine, &overlay, "Loading Caption", std::move(caption), ui_centre(0, 30, 900, 60), 44.0f);
    auto& bar = engine.create("Loading Bar", &overlay).add<UiSlider>();
    bar.rect = ui_centre(0, 120, 720, 44);
    overlay.hide();
    screen.LoadingScreenObj = overlay;
    screen.slider = &bar;
    return screen;
}

// Reaches direct children that have a UiElement; anything nested deeper, or added afterwards,
// keeps its own layer.
void raise_dialog(SceneObject& dialog, int layer) {
    for (SceneObject* part : dialog.children())
        if (auto* element = part->get<UiElement>()) element->layer = layer;
}
