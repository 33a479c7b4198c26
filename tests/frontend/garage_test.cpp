// The bus garage: what a fresh install shows, buying, browsing, rewarded videos, and the
// hand-over to the gameplay scene.
#include <memory>

#include "frontend/bus_rotation.h"
#include "frontend/bus_selection_script_new.h"
#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

// Drives the garage scene through its buttons and checks what is shown, the stored cash and
// ownership, and the scene that follows. The fixture puts an almost empty scene in place of
// gameplay, so a test can follow Select through the scene change. The store outlives a reload of
// the scene, so loops that reopen the garage carry entries from case to case unless they overwrite
// them. A press takes effect at once, while finished videos and scene changes need a stepped
// frame. The last two tests build their own engine instead of using the fixture.
constexpr int kPrices[] = {1000, 2000, 3500, 5000};  // buses 2 to 5, as the garage content sets them

// Stands in for the gameplay scene so the hand-over can be watched on its own.
void build_stand_in_level(Engine& engine) { engine.create("Stand-in Level"); }

class Garage : public FrontendTest {
protected:
    Garage() { engine.add_scene(scenes::kLevel1, scenes::kLevel1Index, build_stand_in_level); }
    // A negative amount leaves the stored cash alone, so plain open() works with whatever is there
    // already, while 0 is a real amount. The cash is written before the scene loads because the
    // garage shows it on opening. One frame has run by the time this returns.
    void open(int cash = -1) {
        if (cash >= 0) engine.store().set_int(keys::kUserCash, cash);
        start(scenes::kBusSelection);
    }
    // Looks the garage up on each call, so no reference is held across a scene reload. The result
    // is dereferenced unchecked: call it only while the garage scene is loaded.
    BusSelectionScriptNew& garage() { return *engine.find_first<BusSelectionScriptNew>(); }
    // Steps a frame after each press so that the arrows have caught up before the next one. A
    // failed assertion returns from this helper only; the calling test runs on with the failure
    // recorded.
    void browse_right(int steps) {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(press(engine, "Right Arrow"));
            step_frames(engine, 1);
        }
    }
    std::string price_text() { return text_of(engine, "Bus Price"); }
};

TEST_F(Garage, FreshInstallShowsNoCashAndEveryOtherBusLockedAtItsPrice) {
    open();
    EXPECT_EQ(text_of(engine, "Cash Text"), " 0");
    EXPECT_FALSE(is_shown(engine, "Locked"));
    EXPECT_FALSE(is_shown(engine, "Buy"));
    EXPECT_EQ(price_text(), "");
    for (int bus = 2; bus <= kBusCount; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        browse_right(1);
        EXPECT_EQ(garage().current_bus(), bus);
        EXPECT_TRUE(is_shown(engine, "Locked"));
        EXPECT_TRUE(is_shown(engine, "Buy"));
        // The price table starts at bus 2: bus 2 reads entry 0 (1000 $) and bus 5 reads entry 3
        // (5000 $). Bus 1 has no entry, as it is never for sale here.
        EXPECT_EQ(price_text(), std::to_string(kPrices[bus - 2]) + " $");
        EXPECT_TRUE(is_shown(engine, "Showcase Bus " + std::to_string(bus)));
    }
    // The loop ends on bus 5 at 5000 $ with no cash stored, so Buy has to lead to the refusal.
    ASSERT_TRUE(press(engine, "Buy"));
    EXPECT_TRUE(is_shown(engine, "Not Enough Cash Dialog"));
    EXPECT_FALSE(is_shown(engine, "Buy Dialog"));
}

TEST_F(Garage, BuyOpensThePurchaseDialogFromExactlyThePrice) {
    struct Case {
        int cash;
        bool can_buy;
    };
    // Bus 2 costs 1000 $: 999 falls one short, 1000 just reaches it and 5000 is well above. No
    // pass completes a purchase, so the bus is still locked when the next one opens.
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{5000, true}}) {
        SCOPED_TRACE(c.cash);
        open(c.cash);
        browse_right(1);
        ASSERT_TRUE(press(engine, "Buy"));
        EXPECT_EQ(is_shown(engine, "Buy Dialog"), c.can_buy);
        EXPECT_EQ(is_shown(engine, "Not Enough Cash Dialog"), !c.can_buy);
        // Either dialog takes the arrows and the buying controls away, so the bus on show can't be
        // switched by arrow underneath it. Whichever button closes the dialog must bring all four
        // back.
        for (const char* hidden : {"Buy", "Locked", "Left Arrow", "Right Arrow"}) EXPECT_FALSE(is_shown(engine, hidden)) << hidden;
        ASSERT_TRUE(press(engine, c.can_buy ? "Buy No" : "OK"));
        for (const char* shown : {"Buy", "Locked", "Left Arrow", "Right Arrow"}) EXPECT_TRUE(is_shown(engine, shown)) << shown;
        EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), c.cash) << "nothing bought";
    }
}

// An owned bus shows no price, from the moment it is bought.
TEST_F(Garage, BuyingWithExactlyThePriceLeavesNoCashAndOwnsTheBus) {
    open(1000);
    browse_right(1);
    ASSERT_TRUE(press(engine, "Buy"));
    ASSERT_TRUE(press(engine, "Buy Yes"));
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 0);
    EXPECT_EQ(engine.store().get_int(keys::bus_status(2), 0), 1);
    EXPECT_EQ(text_of(engine, "Cash Text"), "0") << "no leading space after a purchase";
    EXPECT_FALSE(is_shown(engine, "Buy Dialog"));
    EXPECT_FALSE(is_shown(engine, "Locked"));
    EXPECT_FALSE(is_shown(engine, "Buy"));
    EXPECT_EQ(price_text(), "");
    // The price must still be blank after a frame has run, not just directly after the press.
    step_frames(engine, 1);
    EXPECT_EQ(price_text(), "");

    // Leaving bus 2 and coming back draws it afresh, which shows that the garage now treats it as
    // owned and did not merely hide the controls once.
    ASSERT_TRUE(press(engine, "Left Arrow"));
    step_frames(engine, 1);
    browse_right(1);
    EXPECT_EQ(price_text(), "");
    EXPECT_FALSE(is_shown(engine, "Locked"));
    EXPECT_FALSE(is_shown(engine, "Buy"));

    start(scenes::kBusSelection);
    EXPECT_EQ(text_of(engine, "Cash Text"), " 0") << "the space is back after a reload";
}

TEST_F(Garage, SelectOnALockedBusActsAsBuy) {
    open(2000);
    browse_right(2);
    const uint64_t clicks_before = clicks(engine);
    ASSERT_TRUE(press(engine, "Select"));
    EXPECT_EQ(clicks(engine), clicks_before + 2) << "Select clicks, then Buy clicks";
    EXPECT_TRUE(is_shown(engine, "Buy Dialog"));
    EXPECT_FALSE(engine.store().has_int(keys::kSelectedBus));
    // Choosing an owned bus changes scene within two frames, so five are enough for a hand-over
    // started by mistake to show itself.
    step_frames(engine, 5);
    EXPECT_EQ(engine.scene_name(), scenes::kBusSelection);
    EXPECT_FALSE(is_shown(engine, "Loading Overlay"));
}

// The dialogs name the bus, its price and the cash; on the way to driving a locked bus they say to
// buy it first.
TEST_F(Garage, PurchaseDialogsNameTheBusItsPriceAndTheCash) {
    struct Case {
        const char* press;
        int cash;
        const char* dialog;
        const char* line;
        const char* expected;
    };
    // The video count is the shortfall divided by 500 $, rounded up. With 500 $ in hand the gap is
    // 500, so one video; with 400 $ it is 600, so two. The sum named is what those videos pay,
    // 1000 $ for two, not the gap itself.
    const Case cases[] = {
        {"Buy", 5000, "Buy Dialog", "Buy Text", "The School bus costs 1000 $; you have 5000 $."},
        {"Select", 5000, "Buy Dialog", "Buy Text", "Buy it first to drive it.\nThe School bus costs 1000 $; you have 5000 $."},
        {"Buy", 600, "Not Enough Cash Dialog", "Not Enough Cash Text",
         "The School bus costs 1000 $; you have 600 $.\nWatch a video to earn 500 $."},
        {"Buy", 500, "Not Enough Cash Dialog", "Not Enough Cash Text",
         "The School bus costs 1000 $; you have 500 $.\nWatch a video to earn 500 $."},
        {"Buy", 400, "Not Enough Cash Dialog", "Not Enough Cash Text",
         "The School bus costs 1000 $; you have 400 $.\nWatch 2 videos to earn 1000 $."},
        {"Select", 0, "Not Enough Cash Dialog", "Not Enough Cash Text",
         "Buy it first to drive it.\nThe School bus costs 1000 $; you have 0 $.\nWatch 2 videos to earn 1000 $."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " with " + std::to_string(c.cash));
        open(c.cash);
        browse_right(1);
        ASSERT_TRUE(press(engine, c.press));
        EXPECT_TRUE(is_shown(engine, c.dialog));
        EXPECT_EQ(text_of(engine, c.line), c.expected);
    }
}

// It opens on the bus being driven when that is an owned one, and the camera glides to its stop.
TEST_F(Garage, OpensOnTheSelectedOwnedBus) {
    struct Case {
        int selected;
        bool owned;
        int opens_on;
    };
    // Bus 4 is selected but not owned and 9 is no bus at all, so both fall back to bus 1. Buses 3
    // and 5 are already owned when bus 4 is tried, so the fallback is bus 1 and not some other
    // owned bus.
    for (const Case c : {Case{3, true, 3}, Case{5, true, 5}, Case{4, false, 1}, Case{1, true, 1}, Case{9, true, 1}}) {
        SCOPED_TRACE("bus " + std::to_string(c.selected));
        engine.store().set_int(keys::kSelectedBus, c.selected);
        // Bus 1 counts as owned without a status entry, and 9 has no bus to write one for.
        if (c.selected >= 2 && c.selected <= kBusCount) engine.store().set_int(keys::bus_status(c.selected), c.owned ? 1 : 0);
        open();
        EXPECT_EQ(garage().current_bus(), c.opens_on);
        for (int bus = 1; bus <= kBusCount; ++bus)
            EXPECT_EQ(is_shown(engine, "Showcase Bus " + std::to_string(bus)), bus == c.opens_on) << bus;
        EXPECT_EQ(is_shown(engine, "Left Arrow"), c.opens_on != 1);
        EXPECT_FALSE(is_shown(engine, "Locked"));
        EXPECT_EQ(price_text(), "");
        // At 5 % of the remaining way per frame, 300 frames leave about 0.95^300, or two
        // ten-millionths, of the distance. The stops are indexed from 0, so bus 3 uses entry 2.
        step_frames(engine, 300);
        EXPECT_NEAR(object_named(engine, "Garage Camera")->local_position().x, garage().camvalx[c.opens_on - 1], 0.01f);
    }
}

// At either end the arrow disappears within a frame; a step that still arrives there wraps the
// number without switching the showcase.
TEST_F(Garage, BrowsingStopsAtBothEnds) {
    open();
    EXPECT_FALSE(is_shown(engine, "Left Arrow"));
    EXPECT_TRUE(is_shown(engine, "Right Arrow"));
    browse_right(4);
    EXPECT_EQ(garage().current_bus(), 5);
    EXPECT_TRUE(is_shown(engine, "Showcase Bus 5"));
    EXPECT_FALSE(is_shown(engine, "Right Arrow"));
    EXPECT_TRUE(is_shown(engine, "Left Arrow"));

    // Called directly, because the arrow is hidden at bus 5 and a press on it would be refused.
    garage().RightButtonClicked();
    EXPECT_EQ(garage().current_bus(), 1);
    EXPECT_TRUE(is_shown(engine, "Showcase Bus 5"));
    EXPECT_FALSE(is_shown(engine, "Showcase Bus 1"));
    // Going left from 1 wraps back to 5, so the number and the showcase agree again before the
    // walk down to bus 1.
    garage().LeftButtonClicked();
    EXPECT_EQ(garage().current_bus(), 5);

    for (int bus = 4; bus >= 1; --bus) {
        ASSERT_TRUE(press(engine, "Left Arrow"));
        step_frames(engine, 1);
        EXPECT_EQ(garage().current_bus(), bus);
        for (int shown = 1; shown <= kBusCount; ++shown)
            EXPECT_EQ(is_shown(engine, "Showcase Bus " + std::to_string(shown)), shown == bus);
    }
    EXPECT_FALSE(is_shown(engine, "Left Arrow"));
}

// The camera covers 5 % of the way left to the current bus's stop each frame, whatever the frame time.
TEST_F(Garage, CameraGlidesToTheCurrentBusStop) {
    open();
    SceneObject* camera = object_named(engine, "Garage Camera");
    browse_right(1);
    // browse_right has already stepped a frame, so the camera is on its way; its position is read
    // here instead of being taken as the stop of bus 1.
    const float before_x = camera->local_position().x;
    const float target_x = garage().camvalx[1];
    // A half-second frame would show up any scaling by time. With 10 units to go, the camera must
    // still move 0.5.
    step_frames(engine, 1, 0.5f);
    EXPECT_FLOAT_EQ(camera->local_position().x, before_x + (target_x - before_x) * 0.05f);
    step_frames(engine, 300);
    EXPECT_NEAR(camera->local_position().x, target_x, 0.01f);
    EXPECT_NEAR(camera->local_position().z, garage().camvalz[1], 0.01f);
}

TEST_F(Garage, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    open(250);
    EXPECT_FALSE(is_shown(engine, "Video")) << "no video available";
    // Set once the garage is already open, so the button has to follow a change in availability,
    // which it does on the next frame.
    engine.scripted_ads()->rewarded_available = true;
    step_frames(engine, 1);
    ASSERT_TRUE(is_shown(engine, "Video"));

    engine.scripted_ads()->next_video_watched = false;
    ASSERT_TRUE(press(engine, "Video"));
    step_frames(engine, 1);
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 250);
    // The leading space is still there because nothing has rewritten the text since the garage
    // opened. Once the reward is paid, the text is written anew without it.
    EXPECT_EQ(text_of(engine, "Cash Text"), " 250");

    engine.scripted_ads()->next_video_watched = true;
    ASSERT_TRUE(press(engine, "Video"));
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 250) << "paid when the video ends, not when it starts";
    step_frames(engine, 1);
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 750);
    EXPECT_EQ(text_of(engine, "Cash Text"), "750");
    // The video that was broken off counts as shown too, so the total is 2 although just one paid.
    EXPECT_EQ(engine.scripted_ads()->rewarded_shown, 2);
}

// The dialog that says "watch a video" offers one: it closes as OK does and plays the video.
TEST_F(Garage, TheNotEnoughCashDialogsVideoButtonClosesItAndPays) {
    // 600 $ is 400 short of the price, and one video's 500 $ lifts it to 1100 $, enough for the
    // second Buy.
    open(600);
    engine.scripted_ads()->rewarded_available = true;
    engine.scripted_ads()->next_video_watched = true;
    browse_right(1);
    ASSERT_TRUE(press(engine, "Buy"));
    ASSERT_TRUE(is_shown(engine, "Not Enough Cash Dialog"));
    ASSERT_TRUE(press(engine, "Watch Video"));
    EXPECT_FALSE(is_shown(engine, "Not Enough Cash Dialog"));
    for (const char* shown : {"Buy", "Locked", "Left Arrow", "Right Arrow"}) EXPECT_TRUE(is_shown(engine, shown)) << shown;
    step_frames(engine, 1);
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 1100);
    ASSERT_TRUE(press(engine, "Buy"));
    EXPECT_TRUE(is_shown(engine, "Buy Dialog")) << "now the cash is enough";
}

// Cash from a video buys nothing by itself: the bus on show is still locked at its price.
TEST_F(Garage, AVideoWatchedOnALockedBusLeavesItLockedAtItsPrice) {
    open(0);
    engine.scripted_ads()->rewarded_available = true;
    engine.scripted_ads()->next_video_watched = true;
    browse_right(1);
    ASSERT_TRUE(press(engine, "Video"));
    step_frames(engine, 1);
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), 500);
    EXPECT_EQ(price_text(), "1000 $");
    EXPECT_TRUE(is_shown(engine, "Locked"));
    EXPECT_TRUE(is_shown(engine, "Buy"));
}

TEST_F(Garage, VideoEndingAfterTheGarageIsGoneChangesNothing) {
    open();
    engine.scripted_ads()->rewarded_available = true;
    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Video"));
    engine.load_scene_now(scenes::kMainMenu1);  // the video ends at the start of the next frame
    // Capturing starts after the scene change, so the errors checked are those from the frames in
    // which the video's end arrives.
    LogCapture log;
    step_frames(engine, 2);
    // No cash was ever stored in this test, so getting the default back shows that neither a
    // reward nor a zero was written.
    EXPECT_EQ(engine.store().get_int(keys::kUserCash, -1), -1);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(Garage, SelectingAnOwnedBusHandsOverWithOrWithoutAnInterstitial) {
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "interstitial ready" : "no interstitial");
        // Both entries are written again on every pass. The first pass leaves bus 3 selected, and
        // the garage would then open there, so two steps right would no longer land on bus 3.
        engine.store().set_int(keys::bus_status(3), 1);
        engine.store().set_int(keys::kSelectedBus, 1);  // the garage opens on bus 1
        open();
        engine.scripted_ads()->interstitial_available = advert;
        // The engine and its advert counter are shared by both passes, so only the difference is
        // compared.
        const int shown_before = engine.scripted_ads()->interstitials_shown;
        browse_right(2);
        ASSERT_TRUE(press(engine, "Select"));
        EXPECT_EQ(engine.store().get_int(keys::kSelectedBus, 0), 3);
        EXPECT_TRUE(is_shown(engine, "Loading Overlay"));
        for (const char* hidden : {"Select", "Buy", "Video", "Back", "Locked", "Bus Price", "Cash Panel"})
            EXPECT_FALSE(is_shown(engine, hidden)) << hidden;
        // The delayed advert step runs in the first frame and the gameplay scene is in place after
        // the second, whether or not an advert was shown.
        step_frames(engine, 2);
        EXPECT_EQ(engine.scene_name(), scenes::kLevel1);
        EXPECT_EQ(engine.scripted_ads()->interstitials_shown - shown_before, advert ? 1 : 0);
    }
}

// The heading says which level the bus is for; a stored index that is no level names none.
TEST_F(Garage, TheHeadingNamesTheChosenLevel) {
    struct Case {
        int current_level;
        const char* heading;
    };
    // The stored level is 0-based, so 4 names Level 5 and 9 names Level 10; 10 and -1 lie just
    // outside the range at either end.
    for (const Case c : {Case{0, "Choose your bus for Level 1"}, Case{4, "Choose your bus for Level 5"},
                         Case{9, "Choose your bus for Level 10"}, Case{10, "Choose your bus"}, Case{-1, "Choose your bus"}}) {
        SCOPED_TRACE(c.current_level);
        engine.store().set_int(keys::kCurrentLevel, c.current_level);
        open();
        EXPECT_EQ(text_of(engine, "Garage Title"), c.heading);
    }
}

TEST_F(Garage, BackReturnsToTheMainMenu) {
    open();
    ASSERT_TRUE(press(engine, "Back"));
    step_frames(engine, 1);
    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
}

// Escape closes the open dialog first, and otherwise goes back to the main menu.
TEST_F(Garage, EscapeClosesTheDialogThenGoesBack) {
    open(1000);
    browse_right(1);
    ASSERT_TRUE(press(engine, "Buy"));
    ASSERT_TRUE(is_shown(engine, "Buy Dialog"));
    engine.services().press_key(Key::escape);
    step_frames(engine, 1);
    EXPECT_FALSE(is_shown(engine, "Buy Dialog"));
    EXPECT_TRUE(is_shown(engine, "Right Arrow")) << "closed as No closes it";
    // One key press may do one thing only: the press that closed the dialog must not also leave
    // the garage.
    EXPECT_EQ(engine.scene_name(), scenes::kBusSelection);
    engine.services().press_key(Key::escape);
    step_frames(engine, 2);
    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
}

// Records what the store held when the garage asked for an advert.
class RecordingAds final : public AdService {
public:
    void initialise() override {}
    void show_top_banner() override {}
    // Answers that an advert is ready, so that the garage goes on to show one and both moments are
    // recorded.
    bool is_interstitial_available() override {
        asked_with_bus = engine()->store().get_int(keys::kSelectedBus, 0);
        return true;
    }
    void show_interstitial() override { shown_with_bus = engine()->store().get_int(keys::kSelectedBus, 0); }
    bool is_rewarded_available() override { return false; }
    void show_rewarded(std::function<void(bool)> done) override { post_completion(std::move(done), false); }
    // Starting at -1 keeps three outcomes apart: -1 means the garage never asked, 0 that it asked
    // before a bus was stored, and any other value is the stored bus.
    int asked_with_bus = -1;
    int shown_with_bus = -1;
};

TEST(GarageHandOver, SelectedBusIsStoredByThePressBeforeAnyAdvert) {
    auto ads = std::make_unique<RecordingAds>();
    // Taken before the pointer is moved into the engine. The move hands over ownership and leaves
    // the object where it is, so the reference holds as long as the engine keeps the service.
    RecordingAds& recorded = *ads;
    Engine engine(EngineOptions{"", std::move(ads)});
    reset_run(engine);
    engine.add_scene(scenes::kLevel1, scenes::kLevel1Index, build_stand_in_level);
    engine.load_scene_now(scenes::kBusSelection);
    step_frames(engine, 1);
    ASSERT_FALSE(is_shown(engine, "Loading Overlay"));
    ASSERT_TRUE(press(engine, "Select"));
    EXPECT_EQ(engine.store().get_int(keys::kSelectedBus, 0), 1);
    EXPECT_TRUE(is_shown(engine, "Loading Overlay"));
    EXPECT_EQ(recorded.asked_with_bus, -1) << "the advert comes after the press, in a delayed call";
    // The first frame runs the delayed call that asks for the advert and shows it; the second
    // brings the scene change.
    step_frames(engine, 1);
    EXPECT_EQ(recorded.asked_with_bus, 1);
    EXPECT_EQ(recorded.shown_with_bus, 1);
    step_frames(engine, 1);
    EXPECT_EQ(engine.scene_name(), scenes::kLevel1);
}

TEST(BusRotationSpin, TurnsAboutLocalZAtSpeedTurnsPerSecondWithXAndYHeldAtZero) {
    Engine engine;
    SceneObject& spinner = engine.create("Spinner");
    // The starting tilt about x and y must be gone at the end, since the expected rotation is
    // about z alone.
    spinner.set_local_euler_deg({10.0f, 20.0f, 0.0f});
    spinner.add<BusRotation>().speed = 0.25f;
    // 60 frames of 1/60 s make one second, and 0.25 turns per second then gives 90 degrees.
    step_frames(engine, 60);
    const Quat expected = quat_from_euler_deg({0.0f, 0.0f, 90.0f});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(spinner.local_rotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
