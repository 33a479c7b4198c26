// Mouse and finger presses on buttons: each pointer releases what it pressed, several can hold
// buttons at once, and an advert on screen takes presses away from the game.
#include <gtest/gtest.h>

#include <memory>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/window/house_ads.h"
#include "tests/window/house_ads_fixture.h"
#include "platform/window/pointer_presses.h"

namespace {
// Shared stage for the tests: an engine with adverts, two buttons, and screen points that hit one,
// the other or neither.
class PointerPressesTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and the adverts, pointers and
    // buttons are all built from the engine, so it has to stay first.
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    HouseAds& ads = house_ads_mid_session(engine);
    PointerPresses pointers{engine, &ads};
    const UiLayout layout = UiLayout::for_window({1280, 720});
    // Two pedals along the bottom: brake on the left, throttle on the right.
    UiButton& brake = add("Brake", {{0, 1}, {100, -100}, {160, 160}});
    // Anchored to the bottom right corner and moved 100 in and 100 up, which puts its centre at
    // (1180, 620) in this layout, the point used as on_throttle.
    UiButton& throttle = add("Throttle", {{1, 1}, {-100, -100}, {160, 160}});
    const Vec2 on_brake{100, 620}, on_throttle{1180, 620}, on_nothing{640, 300};

    // The button belongs to the engine's object; the reference returned is good only as long as
    // that object lives.
    UiButton& add(const char* name, UiRect rect) {
        UiButton& button = engine.create(name).add<UiButton>();
        button.rect = rect;
        return button;
    }
};

TEST_F(PointerPressesTest, TwoFingersHoldTwoButtonsAndEachLiftReleasesItsOwn) {
    pointers.down(0, on_brake, layout);
    pointers.down(1, on_throttle, layout);
    EXPECT_TRUE(brake.is_held && throttle.is_held);
    pointers.up(0);
    EXPECT_FALSE(brake.is_held);
    EXPECT_TRUE(throttle.is_held);
    pointers.up(1);
    EXPECT_FALSE(throttle.is_held);
}

TEST_F(PointerPressesTest, APointerReleasesItsButtonWhereverItLifts) {
    pointers.down(PointerPresses::kMouse, on_brake, layout);
    // A second pointer that pressed nothing must not release the mouse's button when it lifts.
    pointers.down(3, on_nothing, layout);
    pointers.up(3);
    EXPECT_TRUE(brake.is_held) << "another pointer lifting elsewhere changes nothing";
    pointers.up(PointerPresses::kMouse);
    EXPECT_FALSE(brake.is_held);
    EXPECT_EQ(pointers.held_count(), 0u);
}

TEST_F(PointerPressesTest, LosingFocusLetsGoOfEverything) {
    pointers.down(0, on_brake, layout);
    pointers.down(1, on_throttle, layout);
    pointers.release_all();
    EXPECT_FALSE(brake.is_held || throttle.is_held);
    EXPECT_EQ(pointers.held_count(), 0u);
}

TEST_F(PointerPressesTest, AButtonDestroyedWhileHeldIsForgottenSafely) {
    pointers.down(0, on_brake, layout);
    brake.object().destroy();
    engine.step(1.0f / 60.0f);
    // The lift arrives after the button is gone. The brake reference must not be read from here
    // on, so the test looks only at the held count.
    pointers.up(0);
    EXPECT_EQ(pointers.held_count(), 0u);
}

TEST_F(PointerPressesTest, WhileAnAdvertCoversTheScreenNoButtonIsPressed) {
    ads.show_interstitial();
    pointers.down(0, on_brake, layout);
    EXPECT_FALSE(brake.is_held);
    // The advert closes on the press itself; no lift is needed before the game gets its buttons
    // back.
    pointers.down(1, HouseAds::close_button_rect(layout).centre(), layout);
    EXPECT_FALSE(ads.covers_screen());
    // Pointer 0 has not lifted since its first press, but that press took hold of nothing, so it
    // can press afresh.
    pointers.down(0, on_brake, layout);
    EXPECT_TRUE(brake.is_held) << "the game gets presses again once the advert is closed";
}
// A finger on the walking joystick works it until it lifts, a full push at the ring's edge.
TEST_F(PointerPressesTest, AFingerOnTheJoystickWorksItUntilItLifts) {
    SceneObject& ring = engine.create("Stick");
    ring.add<UiImage>().rect = {{0.5f, 0.5f}, {0, 0}, {200, 200}};
    // The stick shares its object with the image, whose rect makes the ring: centre (640, 360),
    // 200 across, so a radius of 100.
    auto& stick = ring.add<OnScreenJoystick>();
    pointers.down(2, {640, 360}, layout);
    ASSERT_TRUE(stick.is_touched());
    // The finger is now 100 right of the centre, the whole radius, hence an x of 1. The axes are
    // read after an engine step.
    pointers.move(2, {740, 360}, layout);
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(stick.axes().x, 1.0f, 1e-4f);
    // 50 above the centre is half the radius. Screen y grows downward, so 310 against 360 must
    // come out as +0.5.
    pointers.move(2, {640, 310}, layout);
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(stick.axes().y, 0.5f, 1e-4f) << "up the screen is up the stick";
    pointers.up(2);
    EXPECT_FALSE(stick.is_touched());
    // This lands at (1040, 300), 400 to the right of the centre and well outside the ring.
    pointers.down(3, on_nothing + Vec2(400, 0), layout);
    EXPECT_FALSE(stick.is_touched()) << "a press beside the ring misses it";
}

}  // namespace
