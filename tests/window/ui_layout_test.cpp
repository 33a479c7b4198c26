// Where widgets land at different window sizes, and which button a press at a point reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/main_menu_script_new.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/window/ui_draw.h"
#include "platform/window/ui_layout.h"
#include "tests/support/test_support.h"

namespace {
struct PlaceCase {
    const char* what;
    Vec2 window;
    UiRect rect;
    Vec2 min, max;
};

TEST(UiLayout, PlacesRectsAtEveryWindowShape) {
    const PlaceCase cases[] = {
        {"reference screen, centred", {1280, 720}, {{0.5f, 0.5f}, {0, 0}, {200, 60}}, {540, 330}, {740, 390}},
        {"reference screen, top left with offset", {1280, 720}, {{0, 0}, {110, 50}, {200, 80}}, {10, 10}, {210, 90}},
        {"full HD scales by 1.5", {1920, 1080}, {{1, 1}, {-100, -60}, {200, 120}}, {1620, 900}, {1920, 1080}},
        {"ultra-wide: right anchor hugs the right edge", {2560, 1080}, {{1, 0}, {-100, 60}, {200, 120}}, {2260, 0}, {2560, 180}},
        {"ultra-wide: centre stays centred", {2560, 1080}, {{0.5f, 0.5f}, {0, 0}, {200, 120}}, {1130, 450}, {1430, 630}},
        {"4:3: taller canvas, bottom anchor on the bottom edge", {1024, 768}, {{0.5f, 1}, {0, -50}, {400, 100}}, {352, 688}, {672, 768}},
        {"negative size is taken as its extent", {1280, 720}, {{0.5f, 0.5f}, {0, 0}, {-100, -50}}, {590, 335}, {690, 385}},
    };
    for (const PlaceCase& c : cases) {
        const ScreenRect placed = UiLayout::for_window(c.window).place(c.rect);
        EXPECT_NEAR(placed.min.x, c.min.x, 0.01f) << c.what;
        EXPECT_NEAR(placed.min.y, c.min.y, 0.01f) << c.what;
        EXPECT_NEAR(placed.max.x, c.max.x, 0.01f) << c.what;
        EXPECT_NEAR(placed.max.y, c.max.y, 0.01f) << c.what;
    }
}

TEST(UiLayout, ATopInsetMovesTheCanvasBelowTheBanner) {
    const UiLayout layout = UiLayout::for_window({1280, 720}, 56.0f);
    const ScreenRect top = layout.place({{0.5f, 0}, {0, 45}, {260, 70}});
    EXPECT_NEAR(top.min.y, 56.0f + 10.0f, 0.01f);
    const ScreenRect middle = layout.place({{0.5f, 0.5f}, {0, 0}, {100, 100}});
    EXPECT_NEAR(middle.centre().y, 56.0f + (720.0f - 56.0f) * 0.5f, 0.01f);
    const ScreenRect bottom = layout.place({{0.5f, 1}, {0, -50}, {100, 100}});
    EXPECT_NEAR(bottom.max.y, 720.0f, 0.01f);
    // At twice the size the inset scales with everything else.
    EXPECT_NEAR(UiLayout::for_window({2560, 1440}, 56.0f).place({{0.5f, 0}, {0, 45}, {260, 70}}).min.y, 132.0f, 0.01f);
}

TEST(UiLayout, ATinyOrZeroWindowStillGivesAFiniteLayout) {
    const UiLayout layout = UiLayout::for_window({0, 0});
    EXPECT_GT(layout.scale, 0.0f);
    const ScreenRect placed = layout.place({});
    EXPECT_TRUE(std::isfinite(placed.min.x) && std::isfinite(placed.max.y));
}

UiButton& add_button(Engine& engine, const char* name, UiRect rect, SceneObject* parent = nullptr) {
    UiButton& button = engine.create(name, parent).add<UiButton>();
    button.rect = rect;
    return button;
}

class ButtonHits : public ::testing::Test {
protected:
    Engine engine;
    // "Back" fills the middle; "Front", made later, overlaps its right half.
    UiButton& back = add_button(engine, "Back", {{0.5f, 0.5f}, {0, 0}, {400, 200}});
    UiButton& front = add_button(engine, "Front", {{0.5f, 0.5f}, {150, 0}, {200, 200}});

    std::string name_at(Vec2 window, Vec2 point) const {
        UiButton* hit = button_at(engine, UiLayout::for_window(window), point);
        return hit ? hit->object().name() : "";
    }
};

TEST_F(ButtonHits, TheLaterOverlappingButtonIsOnTop) {
    EXPECT_EQ(name_at({1280, 720}, {700, 360}), "Front");
    EXPECT_EQ(name_at({1280, 720}, {500, 360}), "Back");
    EXPECT_EQ(name_at({1280, 720}, {100, 100}), "");
}

TEST_F(ButtonHits, HitTestingFollowsTheWindowSize) {
    // At 1920x1080 "Back" spans x 660..1260; a point that misses at 1280x720 hits once scaled.
    EXPECT_EQ(name_at({1920, 1080}, {665, 540}), "Back");
    EXPECT_EQ(name_at({1280, 720}, {435, 360}), "");
    EXPECT_EQ(name_at({1280, 720}, {445, 360}), "Back");
}

TEST_F(ButtonHits, AButtonThatCannotTakeThePressLetsItThroughToTheOneBelow) {
    front.interactable = false;
    EXPECT_EQ(name_at({1280, 720}, {700, 360}), "Back");
    front.interactable = true;
    front.set_enabled(false);
    EXPECT_EQ(name_at({1280, 720}, {700, 360}), "Back");
    front.set_enabled(true);
    front.object().hide();
    EXPECT_EQ(name_at({1280, 720}, {700, 360}), "Back");
}

TEST_F(ButtonHits, AButtonUnderAHiddenParentIsNotThere) {
    SceneObject& menu = engine.create("Menu");
    add_button(engine, "Resume", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, &menu);
    EXPECT_EQ(name_at({1280, 720}, {640, 360}), "Resume");
    menu.hide();
    EXPECT_EQ(name_at({1280, 720}, {640, 360}), "Back");
}

TEST_F(ButtonHits, ImagesAndTextDrawnOverAButtonDoNotBlockIt) {
    UiImage& icon = engine.create("Icon").add<UiImage>();
    icon.rect = {{0.5f, 0.5f}, {0, 0}, {600, 300}};
    engine.create("Caption").add<UiText>().rect = icon.rect;
    EXPECT_EQ(name_at({1280, 720}, {500, 360}), "Back");
}

TEST_F(ButtonHits, WidgetsAreListedInSceneOrderChildrenAfterTheirParent) {
    SceneObject& later = engine.create("Later");
    engine.create("Child", &back.object()).add<UiText>();
    later.add<UiImage>();
    std::vector<std::string> order;
    for (UiElement* element : visible_ui_elements(engine)) order.push_back(element->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Child", "Front", "Later"}));
}
TEST_F(ButtonHits, AHigherLayerDrawsAboveAndTakesPressesWithItsChildren) {
    SceneObject& dialog = engine.create("Dialog");
    UiImage& panel = dialog.add<UiImage>();
    panel.rect = {{0.5f, 0.5f}, {0, 0}, {100, 100}};
    panel.layer = 10;
    add_button(engine, "Inside", {{0.5f, 0.5f}, {-150, 0}, {100, 100}}, &dialog);
    back.layer = -1;
    engine.create("Hud").add<UiText>();  // made after the dialog, still drawn under it
    std::vector<std::string> order;
    for (UiElement* element : visible_ui_elements(engine)) order.push_back(element->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Front", "Hud", "Dialog", "Inside"}));
    EXPECT_EQ(name_at({1280, 720}, {490, 360}), "Inside");  // over "Back" on a lower layer
}

// Presses and releases the shown button of that name, as a pointer would.
void press_shown(Engine& engine, std::string_view name) {
    SceneObject* button = engine.find_by_name_quiet(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(engine.press_button(*button)) << name;
    engine.release_button(*button);
}

// Where `name` comes in the drawing order (the element count when it is not drawn).
std::ptrdiff_t draw_order(const std::vector<UiElement*>& drawn, std::string_view name) {
    return std::find_if(drawn.begin(), drawn.end(), [&](UiElement* e) { return e->object().name() == name; }) - drawn.begin();
}

// The level's dialogs cover the driving controls, the door button and the gauge: a press where a
// pedal is drawn reaches the dialog's blocker, and the pedal draws under the dialog.
TEST(Level1Dialogs, CoverTheDrivingInterfaceAndTakeItsPresses) {
    Engine engine;
    engine.store().set_int("CurrentLevel", 0);
    engine.load_scene_now("Level1");
    step_frames(engine, 2);
    press_shown(engine, "OkButton");
    step_frames(engine, 2);
    const UiLayout layout = UiLayout::for_window({1280, 720});
    SceneObject* pedal = engine.find_by_name_quiet("AccelerateButton");
    ASSERT_NE(pedal, nullptr);
    const Vec2 on_pedal = layout.place(pedal->get<UiButton>()->rect).centre();
    EXPECT_EQ(button_at(engine, layout, on_pedal), pedal->get<UiButton>());

    press_shown(engine, "PauseButton");
    step_frames(engine, 1);
    UiButton* hit = button_at(engine, layout, on_pedal);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().name(), "PauseDialog Blocker");
    // With the banner up, every widget of the running level lies below it, apart from the
    // dialog's full-screen dimming and press blocker.
    const UiLayout with_banner = UiLayout::for_window({1280, 720}, 56.0f);
    for (UiElement* element : visible_ui_elements(engine)) {
        const std::string& name = element->object().name();
        if (name.ends_with("Backdrop") || name.ends_with("Blocker")) continue;
        EXPECT_GE(with_banner.place(element->rect).min.y, 56.0f) << name;
    }
    const std::vector<UiElement*> drawn = visible_ui_elements(engine);
    EXPECT_LT(draw_order(drawn, "AccelerateButton"), draw_order(drawn, "PauseDialog Backdrop"));
    EXPECT_LT(draw_order(drawn, "PauseDialog Backdrop"), draw_order(drawn, "PauseDialog"));
}
// The exit prompt draws above every other dialog of the menu: opened over the sound dialog (the
// back key now closes that first, so it is opened here by its operation), it is on top, and the
// pointer reaches it alone.
TEST(MainMenuDialogs, TheExitPromptOpensAboveTheSoundDialog) {
    Engine engine;
    engine.load_scene_now("MainMenu 1");
    step_frames(engine, 2);
    press_shown(engine, "Sound");
    step_frames(engine, 1);
    engine.find_first<MainMenuScriptNew>()->ShowExitDialog();
    step_frames(engine, 1);
    ASSERT_NE(engine.find_by_name_quiet("Sound Dialog"), nullptr);
    ASSERT_NE(engine.find_by_name_quiet("Exit Dialog"), nullptr);
    const std::vector<UiElement*> drawn = visible_ui_elements(engine);
    EXPECT_LT(draw_order(drawn, "Sound Dialog Panel"), draw_order(drawn, "Exit Dialog Backdrop"));
    const UiLayout layout = UiLayout::for_window({1280, 720});
    UiButton* hit = button_at(engine, layout, layout.place(engine.find_by_name_quiet("ON")->get<UiButton>()->rect).centre());
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->object().name(), "ON") << "the sound dialog's buttons are under the prompt";
}
}  // namespace

// What a sign in the world must not cover: every widget with something on it, not an empty text
// and not a dialog's full-screen dimming.
TEST(InterfaceFootprint, HoldsTheWidgetsToReadOrPressOnly) {
    Engine engine;
    UiText& hint = engine.create("Hint").add<UiText>();
    hint.rect = {{0.5f, 0}, {0, 165}, {760, 40}};
    hint.text = "Get back on the road";
    engine.create("Empty").add<UiText>().rect = {{0.5f, 0.5f}, {0, 0}, {400, 40}};
    engine.create("Dimming").add<UiImage>().rect = {{0.5f, 0.5f}, {0, 0}, {1280, 720}};
    engine.create("Button").add<UiButton>().rect = {{1, 0}, {-60, 50}, {80, 80}};
    const UiLayout layout = UiLayout::for_window({1280, 720});
    const std::vector<ScreenRect> footprint = interface_footprint(layout, visible_ui_elements(engine));
    ASSERT_EQ(footprint.size(), 2u);
    EXPECT_NEAR(footprint[0].min.x, 260.0f, 0.01f);   // the hint
    EXPECT_NEAR(footprint[1].min.x, 1180.0f, 0.01f);  // the button
}
