// The settings panel as a player meets it: on the main menu and over the pause menu every widget
// lies on the screen below the advert banner and Tab reaches every button and nothing behind the
// panel; keys bound through the window's own event queue, a refused key, Escape giving up, F8 and
// F11 in step with the panel; and a rebound key drives a real bus while the old one no longer does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/buses.h"
#include "flow/pause_menu_script.h"
#include "frontend/settings_panel_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"
#include "platform/window/button_focus.h"
#include "platform/window/house_ads.h"
#include "platform/window/input.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/flat_ground_drive.h"
#include "tests/window/house_ads_fixture.h"
#include "tests/window/inked_layout.h"
#include "tests/window/menu_window_fixture.h"

namespace {
// The panel has a lower and a raise button for each setting, and the closing 2 are buttons that
// belong to no setting or action. The Tab test compares this sum with the names it reaches, so a
// button added to the panel must be counted here too.
constexpr int kPanelButtons = 2 * PlayerSettings::kSettings + 2 * PlayerSettings::kActions + 2;  // with a key and a pad button per action

// Window y runs downwards, so the banner's scaled height is the smallest y allowed. A rect that
// just touches an edge still counts as inside.
bool is_inside(const ScreenRect& rect, const UiLayout& layout) {
    const float top = layout.px(HouseAds::kBannerHeight_px);
    return rect.min.x >= 0.0f && rect.max.x <= layout.window.x && rect.min.y >= top && rect.max.y <= layout.window.y;
}

// One run of the fixture: the name becomes the test's suffix, the flag picks the screen the panel
// is opened from, and the window size goes only into the layout, as no real window is opened here.
struct PanelCase {
    std::string name;
    bool over_pause_menu;
    Vec2 window;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside PanelCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

// Members are built in the order they are declared, and all of them before SetUp runs. The later
// ones refer to the engine, so it must stay first, which also makes it the last to be destroyed.
class SettingsPanelOnScreen : public ::testing::TestWithParam<PanelCase> {
protected:
    void SetUp() override {
        engine.services().opener = [](const std::string&) {};
        // Stored before either scene loads, so a script that reads the selection as it starts
        // already finds it.
        engine.store().set_int(keys::kSelectedBus, 1);
        if (GetParam().over_pause_menu) {
            engine.load_scene_now(scenes::kLevel1);
            step_frames(engine, 2);
            engine.find_first<PauseMenuScript>()->PauseButtonClicked();
            step_frames(engine, 1);
            press(engine, "PauseSettingsButton");
        } else {
            engine.load_scene_now(scenes::kMainMenu1);
            step_frames(engine, 2);
            press(engine, "Settings");
        }
    }
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    // Borrowed, as the engine owns the adverts through the unique_ptr given to it.
    HouseAds& ads = house_ads_mid_session(engine);
    const UiLayout layout = UiLayout::for_window(GetParam().window, HouseAds::kBannerHeight_px);
    ButtonFocus focus{engine, &ads};
};

TEST_P(SettingsPanelOnScreen, LiesBelowTheBannerAndTabReachesEveryButtonOfItAndNoOther) {
    const SceneObject* panel = engine.find_by_name_quiet("Settings Panel");
    ASSERT_NE(panel, nullptr);
    for (const SceneObject* part : panel->children()) {
        const UiElement* element = part->get<UiElement>();
        // These two fill the whole window, the banner's strip included, so the check against the
        // banner cannot hold for them. The panel's own board is still checked.
        const bool covers_screen = part->name() == "Settings Panel Backdrop" || part->name() == "Settings Panel Blocker";
        if (!element || covers_screen) continue;
        EXPECT_TRUE(is_inside(layout.place(element->rect), layout)) << part->name();
    }
    std::set<std::string> reached;
    focus.move(FocusMove::next, layout);  // shows the ring
    // Two laps, so that the step from the last button back to the first is taken as well and focus
    // slipping out behind the panel there would be seen. The second lap adds no names, as the set
    // drops repeats.
    for (int i = 0; i < kPanelButtons * 2; ++i) {
        const SceneObject* object = focus.focused_button().object();
        ASSERT_NE(object, nullptr);
        // The parent is compared directly, so the panel's buttons must be its immediate children
        // and not sit in a group below it.
        EXPECT_EQ(object->parent(), panel) << object->name() << " is behind the panel";
        reached.insert(object->name());
        const std::optional<ScreenRect> ring = focus.ring(layout);
        ASSERT_TRUE(ring);
        focus.move(FocusMove::next, layout);
    }
    // Fewer means a button was skipped or two share a name; more means one is missing from the
    // constant.
    EXPECT_EQ(int(reached.size()), kPanelButtons);
    EXPECT_TRUE(reached.count("Key Screenshot") && reached.count("Pad Screenshot") && reached.count("Settings Back") && reached.count("Music Lower"));
}

// Texts by their letters, so a label may run short of its rect's end beside a button.
TEST_P(SettingsPanelOnScreen, NoTwoOfItsWidgetsCoverEachOther) {
    const SceneObject* panel = engine.find_by_name_quiet("Settings Panel");
    ASSERT_NE(panel, nullptr);
    // The board is left out here along with the full-screen parts, since every other widget is
    // meant to lie on it.
    const std::string backing[] = {"Settings Panel Backdrop", "Settings Panel Blocker", "Settings Panel Panel"};
    std::vector<std::pair<std::string, ScreenRect>> placed;
    for (const SceneObject* part : panel->children()) {
        const UiElement* element = part->get<UiElement>();
        if (!element || std::find(std::begin(backing), std::end(backing), part->name()) != std::end(backing)) continue;
        if (const std::optional<ScreenRect> rect = inked_rect(*element, layout)) placed.emplace_back(part->name(), *rect);
    }
    // Keeps the pair check from passing on an empty or half-built panel: more than the buttons
    // alone must have been placed, so some labels are compared too.
    ASSERT_GT(placed.size(), size_t(kPanelButtons));
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(placed[i].second, placed[j].second)) << placed[i].first << " / " << placed[j].first;
}

TEST_P(SettingsPanelOnScreen, EnterOnAFocusedButtonWorksIt) {
    // The name is read only once the ring is shown. The loop ends only on this button, so renaming
    // the button means renaming it here.
    while (!(focus.is_ring_shown() && focus.focused_button().object()->name() == "Music Raise"))
        focus.move(FocusMove::next, layout);
    focus.activate(layout);
    step_frames(engine, 1);
    // The expected 90 depends on both the starting volume and the size of one raise.
    EXPECT_EQ(engine.services().settings.get(Setting::music_volume), 90);
}

// The shapes differ on purpose. With no banner, 1024x768 scales by 1024/1280 = 0.8 and gains
// height, while 2400x1080 scales by 1080/720 = 1.5 and gains width. The case names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, SettingsPanelOnScreen,
                         ::testing::Values(PanelCase{"MenuWide", false, {1280, 720}}, PanelCase{"MenuSquare", false, {1024, 768}},
                                           PanelCase{"MenuPhone", false, {2400, 1080}},
                                           PanelCase{"PauseWide", true, {1280, 720}},
                                           PanelCase{"PausePhone", true, {2400, 1080}}),
                         [](const auto& info) { return info.param.name; });

// A plain TEST shares only the suite's name with the fixture, so it builds its own engine and runs
// once, not once per window.
TEST(SettingsPanelOnScreen, ClosesWhenThePauseMenuResumes) {
    Engine engine;
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now(scenes::kLevel1);
    step_frames(engine, 2);
    auto& pause_menu = *engine.find_first<PauseMenuScript>();
    pause_menu.PauseButtonClicked();
    step_frames(engine, 1);
    press(engine, "PauseSettingsButton");
    // Called on the script directly, because the settings panel is still open over the resume
    // button.
    pause_menu.ResumeButtonClicked();
    step_frames(engine, 2);
    EXPECT_EQ(engine.find_by_name_quiet("Settings Panel"), nullptr) << "no panel over a running level";
}

// Works through a real window, so keys take the same path as a player's. Skipping in SetUp also
// keeps the test body from running, so the tests may use the game pointer unchecked.
class SettingsKeys : public ::testing::Test {
protected:
    void SetUp() override {
        game = open_menu_window();
        if (!game) GTEST_SKIP() << "no display";
        game->frame(kFrame_s);
        press(game->engine(), "Settings");
    }
    // The key is only queued by the push; the frame after it is what handles the event.
    void key(SDL_Scancode code) {
        push_key(code);
        game->frame(kFrame_s);
    }
    // Runs a frame first so the widget has caught up with the last change. A text wins over a
    // button's label, and a missing object gives "(none)", which fails the comparison instead of
    // following a null pointer.
    std::string shown(const std::string& name) {
        game->frame(kFrame_s);
        SceneObject* object = game->engine().find_by_name(name);
        if (auto* text = object ? object->get<UiText>() : nullptr) return text->text;
        return object && object->get<UiButton>() ? object->get<UiButton>()->label : "(none)";
    }
    PlayerSettings& settings() { return game->engine().services().settings; }

    static constexpr float kFrame_s = 1.0f / 60.0f;
    std::unique_ptr<WindowedGame> game;
};

TEST_F(SettingsKeys, TheNextKeyPressedIsBoundAndATakenOneIsRefused) {
    press(game->engine(), "Key Drive forward");
    EXPECT_EQ(shown("Key Drive forward"), "Press a key");
    key(SDL_SCANCODE_I);
    EXPECT_EQ(settings().key_for(Action::drive_forward), SDL_SCANCODE_I);
    EXPECT_EQ(shown("Key Drive forward"), "I");

    press(game->engine(), "Key Steer left");
    key(SDL_SCANCODE_I);  // drive forward's key now
    EXPECT_EQ(settings().key_for(Action::steer_left), SDL_SCANCODE_A) << "refused";
    // A refusal ends the wait as a successful binding does, so the next key is an ordinary one
    // again.
    EXPECT_FALSE(settings().awaiting_key) << "one key per press of the button";

    press(game->engine(), "Key Camera");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(settings().key_for(Action::camera), SDL_SCANCODE_C) << "Escape gives up";
    EXPECT_EQ(game->engine().find_by_name_quiet("Exit Dialog"), nullptr) << "and is not the menu's back key as well";
    EXPECT_NE(game->engine().find_by_name_quiet("Settings Panel"), nullptr);

    press(game->engine(), "Key Pause");
    key(SDL_SCANCODE_TAB);
    EXPECT_EQ(settings().key_for(Action::pause), SDL_SCANCODE_P) << "Tab is kept for the menus";

    // The refused Tab has already ended the wait, so this Escape reaches the panel, unlike the one
    // above, which was spent on giving up the binding.
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(game->engine().find_by_name_quiet("Settings Panel")) << "Escape closes the panel";
    EXPECT_EQ(game->engine().find_by_name_quiet("Exit Dialog"), nullptr) << "and only that";
}

// The bottom-right corner, where the counter is drawn, with the counter on and off.
TEST_F(SettingsKeys, TheFrameRateCounterShowsInTheCornerWhenOn) {
    // Closes the panel so that it is not in the picture, then opens it again so the next press
    // finds its buttons. The area is 85 by 25 pixels, kept 5 pixels off the window's edges.
    auto corner = [&] {
        press(game->engine(), "Settings Back");
        game->frame(kFrame_s);
        const Image image = game->capture();
        std::vector<uint8_t> pixels;
        for (int y = image.height - 30; y < image.height - 5; ++y)
            for (int x = image.width - 90; x < image.width - 5; ++x)
                for (int c = 0; c < image.channels; ++c) pixels.push_back(image.pixels[(size_t(y) * image.width + x) * image.channels + c]);
        press(game->engine(), "Settings");
        return pixels;
    };
    const std::vector<uint8_t> off = corner();
    press(game->engine(), "FPS counter Raise");
    EXPECT_NE(corner(), off);
    // The setting has two values, so a second raise comes round to off. The pixels must then match
    // exactly, which needs the menu behind this corner to stand still.
    press(game->engine(), "FPS counter Raise");
    EXPECT_EQ(corner(), off);
}

TEST_F(SettingsKeys, F8AndF11AndThePanelStayInStep) {
    const RenderQuality first = game->quality();
    key(SDL_SCANCODE_F8);
    EXPECT_NE(game->quality(), first);
    EXPECT_EQ(shown("Quality Value"), game->quality() == RenderQuality::low ? "Low" : "High");
    // The -1 is what the store gives when nothing was saved, so a match needs F8 to have written
    // its choice.
    EXPECT_EQ(game->engine().store().get_int("SettingsQuality", -1), settings().get(Setting::quality)) << "kept";
    press(game->engine(), "Quality Raise");  // low -> high, or high -> auto
    game->frame(kFrame_s);
    const int chosen = settings().get(Setting::quality);
    // Started on low, F8 gives high and the raise gives auto, which is low again. Started on high,
    // F8 gives low and the raise gives high.
    if (chosen == int(QualitySetting::high)) EXPECT_EQ(game->quality(), RenderQuality::high);
    else EXPECT_EQ(game->quality(), first) << "auto is what the renderer chose at the start";

    key(SDL_SCANCODE_F11);
    EXPECT_EQ(shown("Full screen Value"), "On");
    key(SDL_SCANCODE_F11);
    EXPECT_EQ(shown("Full screen Value"), "Off");
}

// Feeds the held keys through the bindings to a real bus on flat ground for two seconds.
float speed_after_holding(SDL_Scancode held, Action rebound, SDL_Scancode to) {
    Engine engine;
    // A refused binding would leave the default keys in place and make the speed meaningless.
    // EXPECT is used because ASSERT returns without a value, which a function returning float
    // cannot do.
    EXPECT_EQ(engine.services().settings.bind(rebound, to), BindResult::bound);
    // Laid out like SDL's own keyboard state, one byte per scancode, so the bindings can index it
    // directly.
    std::vector<Uint8> keys(SDL_NUM_SCANCODES, 0);
    keys[held] = 1;
    return speed_after_driving(engine, [&] {
        const KeyDrive drive = held_keys_drive(engine.services().settings, keys.data(), true);
        return DriveInput{drive.throttle, drive.wanted_steer, drive.handbrake};
    });
}

// The speed is signed, with reverse below zero. Each call builds a new engine, so no binding or
// motion carries over from one line to the next.
TEST(SettingsKeysDrive, AReboundKeyDrivesTheBusAndTheOldKeyNoLongerDoes) {
    EXPECT_GT(speed_after_holding(SDL_SCANCODE_I, Action::drive_forward, SDL_SCANCODE_I), 2.0f) << "the new key";
    EXPECT_NEAR(speed_after_holding(SDL_SCANCODE_W, Action::drive_forward, SDL_SCANCODE_I), 0.0f, 0.05f) << "the old key";
    EXPECT_GT(speed_after_holding(SDL_SCANCODE_UP, Action::drive_forward, SDL_SCANCODE_I), 2.0f) << "the arrow stays";
    EXPECT_LT(speed_after_holding(SDL_SCANCODE_K, Action::drive_back, SDL_SCANCODE_K), -0.5f) << "back on its new key";
}
}  // namespace
