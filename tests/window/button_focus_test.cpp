// Keyboard focus on the on-screen buttons: which buttons take it, the reading order, Tab and
// arrow moves, Enter, and what happens when the focused button goes away. No window needed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/house_ads.h"
#include "tests/window/house_ads_fixture.h"
#include "tests/support/test_support.h"

namespace {
// Counts what the buttons bound to it ran.
class Clicks final : public Behaviour {
public:
    static constexpr const char* kKindName = "FocusTestClicks";
    static void describe(Kind<Clicks>& kind) {
        kind.op("Press", &Clicks::Press);
        kind.op("Release", &Clicks::Release);
    }
    void Press() { ++presses; }
    void Release() { ++releases; }
    int presses = 0, releases = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Clicks);

class ButtonFocusTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    HouseAds& ads = house_ads_mid_session(engine);
    const UiLayout layout = UiLayout::for_window({1280, 720});
    Clicks& clicks = engine.create("Clicks").add<Clicks>();
    ButtonFocus focus{engine, &ads};

    // A button at `centre` (reference pixels from the top left) that counts its presses.
    UiButton& add(const char* name, Vec2 centre, Vec2 size = {100, 60}, SceneObject* parent = nullptr) {
        UiButton& button = engine.create(name, parent).add<UiButton>();
        button.rect = {{0, 0}, centre, size};
        button.on_press.push_back(bind_operation(clicks, "Press"));
        button.on_release.push_back(bind_operation(clicks, "Release"));
        return button;
    }
    UiImage& add_image(const char* name, Vec2 centre, Vec2 size) {
        UiImage& image = engine.create(name).add<UiImage>();
        image.rect = {{0, 0}, centre, size};
        return image;
    }
    std::vector<std::string> stop_names() const {
        std::vector<std::string> names;
        for (const FocusStop& stop : focus_stops(engine, layout, &ads))
            names.push_back(stop.button ? stop.button.object()->name() : "(advert)");
        return names;
    }
    std::string focused() const { return focus.focused_button() ? focus.focused_button().object()->name() : ""; }
    void tab(int times = 1) {
        for (int i = 0; i < times; ++i) focus.move(FocusMove::next, layout);
    }
};

using Names = std::vector<std::string>;

// The driving controls of a level: one row along the bottom with buttons of different heights
// (centres at different heights too), and a row of small buttons along the top right.
TEST_F(ButtonFocusTest, ReadingOrderIsRowsTopToBottomEachLeftToRight) {
    add("Accelerate", {1180, 600}, {130, 180});
    add("Left", {100, 620}, {140, 140});
    add("Pause", {1220, 50}, {80, 80});
    add("HandBrake", {880, 640}, {130, 80});
    add("Camera", {1100, 50}, {120, 70});
    add("Right", {260, 620}, {140, 140});
    add("Brake", {1030, 620}, {130, 140});
    EXPECT_EQ(stop_names(), (Names{"Camera", "Pause", "Left", "Right", "HandBrake", "Brake", "Accelerate"}));
}

TEST_F(ButtonFocusTest, OnlyButtonsAPlayerCouldPressAreStops) {
    add("Plain", {100, 100});
    add("Hidden", {300, 100}).object().hide();
    add("Disabled", {500, 100}).set_enabled(false);
    add("Greyed", {700, 100}).interactable = false;
    add("OffScreen", {1500, 100});
    UiButton& blocker = engine.create("Blocker").add<UiButton>();  // presses nothing: a dialog's press catcher
    blocker.rect = {{0, 0}, {100, 400}, {150, 150}};
    add("Underneath", {900, 100});
    add("Over", {920, 100});  // drawn later over the centre of "Underneath"
    EXPECT_EQ(stop_names(), (Names{"Plain", "Over"}));
}

// A dialog's panel shuts out every button drawn before it, the ones beside it too; the buttons
// drawn after it (its own) are the stops. Closing it gives the screen back.
TEST_F(ButtonFocusTest, ADialogPanelKeepsFocusToItsOwnButtons) {
    add("Corner", {1220, 50});
    add("Behind", {640, 360});
    UiImage& panel = add_image("Panel", {640, 360}, {640, 440});
    add("Ok", {640, 500});
    EXPECT_EQ(stop_names(), (Names{"Ok"}));
    panel.colour.a = 0.0f;
    EXPECT_EQ(stop_names(), (Names{"Corner", "Behind", "Ok"})) << "an invisible image covers nothing";
    panel.colour.a = 1.0f;
    add_image("Icon", {200, 200}, {200, 200});  // too small to be a dialog
    EXPECT_EQ(stop_names(), (Names{"Ok"}));
    panel.object().hide();
    EXPECT_EQ(stop_names(), (Names{"Corner", "Behind", "Ok"}));
}

TEST_F(ButtonFocusTest, AnAdvertCoveringTheScreenOffersOnlyItsOwnButton) {
    add("Game", {640, 360});
    ads.show_interstitial();
    EXPECT_EQ(stop_names(), (Names{"(advert)"}));
    tab();
    focus.activate(layout);
    EXPECT_FALSE(ads.covers_screen()) << "Enter closed the advert";
    EXPECT_EQ(stop_names(), (Names{"Game"}));
    EXPECT_TRUE(focus.ring(layout).has_value());
    EXPECT_EQ(focused(), "Game") << "focus falls to the first button once the advert is gone";
}

TEST_F(ButtonFocusTest, TheFirstKeyOnlyShowsTheRingThenTabWrapsBothWays) {
    add("A", {100, 100});
    add("B", {300, 100});
    add("C", {500, 100});
    EXPECT_FALSE(focus.ring(layout).has_value());
    tab();
    ASSERT_TRUE(focus.ring(layout).has_value());
    EXPECT_EQ(focused(), "A");
    const struct {
        FocusMove move;
        const char* lands_on;
    } steps[] = {{FocusMove::next, "B"}, {FocusMove::next, "C"}, {FocusMove::next, "A"},
                 {FocusMove::previous, "C"}, {FocusMove::previous, "B"}};
    for (const auto& step : steps) {
        focus.move(step.move, layout);
        EXPECT_EQ(focused(), step.lands_on);
    }
    EXPECT_EQ(clicks.presses, 0) << "moving presses nothing";
}

// Main-menu shape: a wide button over a row of four, a logo-free corner, no wrap on arrows.
TEST_F(ButtonFocusTest, ArrowsGoToTheNearestButtonThatWay) {
    add("Play", {640, 325}, {380, 120});
    add("Rate", {265, 460}, {230, 96});
    add("More", {515, 460}, {230, 96});
    add("Sound", {765, 460}, {230, 96});
    add("Exit", {1015, 460}, {230, 96});
    const std::vector<FocusStop> stops = focus_stops(engine, layout, &ads);
    auto index_of = [&](const char* name) {
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i].button.object()->name() == name) return i;
        ADD_FAILURE() << name;
        return size_t(0);
    };
    const struct {
        const char* from;
        FocusMove move;
        const char* to;
    } cases[] = {
        {"Play", FocusMove::down, "More"},   // More and Sound are as near: the earlier one in reading order
        {"Exit", FocusMove::up, "Play"},     {"Rate", FocusMove::right, "More"}, {"Sound", FocusMove::left, "More"},
        {"Rate", FocusMove::left, "Rate"},   // nothing that way: stays
        {"Play", FocusMove::up, "Play"},     {"More", FocusMove::down, "More"},
        {"Play", FocusMove::right, "Exit"},  // the only button past Play's right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(stops[focus_target(stops, index_of(c.from), c.move)].button.object()->name(), c.to)
            << c.from << " moved " << int(c.move);
}

TEST_F(ButtonFocusTest, EnterPressesAndReleasesTheFocusedButton) {
    add("A", {100, 100});
    UiButton& b = add("B", {300, 100});
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 0) << "the first Enter only shows the ring";
    tab();
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 1);
    EXPECT_EQ(clicks.releases, 1);
    EXPECT_FALSE(b.is_held);
}

// While driving, Enter presses only a stop's own action (Stop Car, Open Door), shown or not, and
// never brings the ring onto the driving controls; with the ring shown it presses the focused one.
TEST_F(ButtonFocusTest, WhileDrivingEnterPressesOnlyTheStopsActionButton) {
    engine.services().driving_controls_up = true;
    add("Reset", {100, 100});
    UiButton& action = add("StopCar", {640, 300});
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 0) << "no button answers Enter yet";
    action.answers_enter_while_driving = true;
    action.object().hide();
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 0) << "a hidden action is not pressed";
    action.object().show();
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 1);
    EXPECT_EQ(clicks.releases, 1);
    EXPECT_FALSE(focus.is_ring_shown());
    tab();
    ASSERT_EQ(focused(), "Reset");
    focus.activate(layout);
    EXPECT_EQ(clicks.presses, 2) << "the ring's own button";
}

// Getting back in after a walk (Get In by Enter) starts the driving: the ring goes rather than
// fall onto a driving control that the next Enter would press. Tabbed to while driving, it stays.
TEST_F(ButtonFocusTest, TheRingGoesWhenDrivingBeginsAndStaysWhenTabbedToWhileDriving) {
    add("Siren", {100, 100});
    UiButton& get_in = add("GetIn", {1100, 600});
    tab(2);
    ASSERT_EQ(focused(), "GetIn");
    ASSERT_TRUE(focus.ring(layout).has_value());
    get_in.object().hide();
    engine.services().driving_controls_up = true;
    EXPECT_FALSE(focus.ring(layout).has_value());
    tab();
    EXPECT_TRUE(focus.ring(layout).has_value());
    EXPECT_TRUE(focus.ring(layout).has_value()) << "still there the frame after";
}

TEST_F(ButtonFocusTest, WhenTheFocusedButtonGoesFocusFallsToTheFirstStop) {
    add("A", {100, 100});
    UiButton& b = add("B", {300, 100});
    add("C", {500, 100});
    tab(2);
    ASSERT_EQ(focused(), "B");
    b.object().hide();
    const std::optional<ScreenRect> ring = focus.ring(layout);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(focused(), "A");
    EXPECT_NEAR(ring->centre().x, 100.0f, 0.01f);
    b.object().destroy();
    step_frames(engine, 1);
    tab();
    EXPECT_EQ(focused(), "C");
}

TEST_F(ButtonFocusTest, APointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    add("A", {100, 100});
    add("B", {300, 100});
    tab(2);
    focus.hide_ring();
    EXPECT_FALSE(focus.ring(layout).has_value());
    tab();
    EXPECT_EQ(focused(), "B");
    EXPECT_TRUE(focus.is_ring_shown());
}

TEST_F(ButtonFocusTest, NoButtonsMeansNoRingAndEnterDoesNothing) {
    tab();
    focus.activate(layout);
    EXPECT_FALSE(focus.ring(layout).has_value());
    EXPECT_EQ(clicks.presses, 0);
}
}  // namespace
