// The house adverts' rules: the interstitial's 45 s gap, the rewarded video's two endings and
// when its callback arrives, and who gets a press while an advert is up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/window/house_ads.h"
#include "tests/window/house_ads_fixture.h"
#include "tests/support/test_support.h"

namespace {
// Gives HouseAds to an Engine as its advert service, moves time on in fixed sixtieth-second frames
// and checks what is on screen, which presses are taken and when a video's callback runs. Tests on
// the HouseAdsTest fixture start with the opening wait set to zero. The HouseAdsSession tests
// build their own engine instead, so the opening wait stays as it is. A callback's result is
// looked for only after an engine step, since that is where it is delivered.
constexpr float kFrame_s = 1.0f / 60.0f;

class HouseAdsTest : public ::testing::Test {
protected:
    // The engine takes ownership of the adverts, and `ads` below refers into it. Members are
    // initialised in declaration order, so the engine has to stay above it.
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    HouseAds& ads = house_ads_mid_session(engine);
    const UiLayout layout = UiLayout::for_window({1280, 720});

    // The window's order: the adverts update, then the engine steps.
    void run_seconds(float seconds) {
        // Adding a half rounds to the nearest whole frame, so a quotient a hair under a whole
        // number loses none: 1.1 s gives 66 frames and 0.2 s gives 12.
        const int frames = int(seconds / kFrame_s + 0.5f);
        for (int i = 0; i < frames; ++i) {
            ads.update();
            engine.step(kFrame_s);
        }
    }
    // The button's place and the press must come from the same layout. A failed ASSERT here leaves
    // only this helper, and the test calling it carries on.
    void close_interstitial() { ASSERT_TRUE(ads.press(layout, HouseAds::close_button_rect(layout).centre())); }
};

TEST_F(HouseAdsTest, AnInterstitialIsOfferedAgainOnly45SecondsAfterTheLastClosed) {
    EXPECT_TRUE(ads.is_interstitial_available());
    ads.show_interstitial();
    EXPECT_EQ(ads.showing(), HouseAds::Showing::interstitial);
    EXPECT_FALSE(ads.is_interstitial_available()) << "not while one is on screen";
    run_seconds(10.0f);
    close_interstitial();
    EXPECT_EQ(ads.showing(), HouseAds::Showing::nothing);
    // The gap runs from the closing, not the showing: counted from the showing, 10 + 44 = 54 s
    // would already be past it. The next 1.1 s bring the time since closing to 45.1 s.
    run_seconds(44.0f);
    EXPECT_FALSE(ads.is_interstitial_available());
    run_seconds(1.1f);
    EXPECT_TRUE(ads.is_interstitial_available());
}

// A session's first minute counts as inside the gap: no interstitial the moment the game starts.
TEST(HouseAdsSession, NoInterstitialInTheFirstMinute) {
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    auto& ads = static_cast<HouseAds&>(engine.ads());
    EXPECT_FALSE(ads.is_interstitial_available());
    // 3540 frames are 59 s and the 120 below make 61 s, a second either side of the minute, so
    // rounding in the summed frame times cannot decide the outcome.
    for (int frame = 0; frame < 59 * 60; ++frame) engine.step(kFrame_s);
    EXPECT_FALSE(ads.is_interstitial_available());
    for (int frame = 0; frame < 2 * 60; ++frame) engine.step(kFrame_s);
    EXPECT_TRUE(ads.is_interstitial_available());
}

// The adverts speak of what the game hands them, and of the game itself when it hands nothing.
TEST(HouseAdsSession, PromoteWhatTheGameHandsThem) {
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    auto& ads = static_cast<HouseAds&>(engine.ads());
    EXPECT_EQ(ads.banner_promotion().headline, "Busdrive");
    ads.set_promotions({{"Level 3: the police stop", "Flag a car down."}, {"The Coach", "110 km/h."}});
    EXPECT_EQ(ads.banner_promotion().headline, "Level 3: the police stop");
    // One frame beyond the rotation time, so that the turn has surely happened.
    for (int frame = 0; frame < int(HouseAds::kBannerRotation_s * 60) + 1; ++frame) engine.step(kFrame_s);
    EXPECT_EQ(ads.banner_promotion().headline, "The Coach") << "the banner turns to the next";
}

// A promotion of what the player already has (a bus bought) is shown no more, in the banner or
// full screen; with nothing left to offer the adverts speak of the game itself.
TEST(HouseAdsSession, WhatThePlayerHasIsPromotedNoMore) {
    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    auto& ads = static_cast<HouseAds&>(engine.ads());
    ads.set_promotions({{"The Coach", "110 km/h.", "Bus4Status"}});
    EXPECT_EQ(ads.banner_promotion().headline, "The Coach");
    ads.set_promotions({{"The Coach", "110 km/h.", "Bus4Status"}, {"Level 3", "Flag a car down."}});
    // Set after the promotions were handed over, so ownership has to be noticed later than
    // set_promotions. The third field of a promotion names the store entry that marks it as owned.
    engine.store().set_int("Bus4Status", 1);
    // Three turns over a list of two: a rotation that still counted the owned coach would land on
    // it at least once.
    for (size_t turn = 0; turn < 3; ++turn) {
        for (int frame = 0; frame < int(HouseAds::kBannerRotation_s * 60); ++frame) engine.step(kFrame_s);
        EXPECT_EQ(ads.banner_promotion().headline, "Level 3") << "turn " << turn;
        EXPECT_EQ(ads.interstitial_promotion().headline, "Level 3");
    }
    ads.set_promotions({{"The Coach", "110 km/h.", "Bus4Status"}});
    EXPECT_EQ(ads.banner_promotion().headline, "Busdrive");
}

TEST_F(HouseAdsTest, ShowingAnInterstitialDuringTheGapIsRefusedWithOneLine) {
    ads.show_interstitial();
    close_interstitial();
    // Capturing starts after the first advert has closed, so only the refused request is counted.
    LogCapture log;
    ads.show_interstitial();
    EXPECT_EQ(ads.showing(), HouseAds::Showing::nothing);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(HouseAdsTest, TheGapCountsRealTimeSoAPausedGameDoesNotStretchIt) {
    ads.show_interstitial();
    close_interstitial();
    // At time scale zero the game's own time stands still while steps of full length go on. A gap
    // measured in scaled time would never end.
    engine.set_time_scale(0.0f);
    run_seconds(45.5f);
    EXPECT_TRUE(ads.is_interstitial_available());
}

TEST_F(HouseAdsTest, TheRewardedVideoEndsWatchedAfterItsCountdownAndReportsBetweenFrames) {
    // Empty until the callback runs, which tells "not called yet" from "called with false". The
    // lambda holds it by reference, so it must outlive the video.
    std::optional<bool> result;
    ads.show_rewarded([&](bool watched) { result = watched; });
    EXPECT_TRUE(ads.covers_screen());
    EXPECT_FALSE(ads.is_rewarded_available());
    run_seconds(4.9f);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(ads.showing(), HouseAds::Showing::rewarded);
    ads.update();
    run_seconds(0.2f);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(ads.showing(), HouseAds::Showing::nothing);
}

TEST_F(HouseAdsTest, SkippingEndsTheVideoUnwatchedOnTheNextFrameNotInsideThePress) {
    std::optional<bool> result;
    ads.show_rewarded([&](bool watched) { result = watched; });
    run_seconds(2.0f);
    EXPECT_TRUE(ads.press(layout, HouseAds::skip_button_rect(layout).centre()));
    // The press is taken, but the callback waits for the engine step, so game code never runs from
    // within press().
    EXPECT_FALSE(result.has_value());
    engine.step(kFrame_s);
    EXPECT_EQ(result, std::optional<bool>(false));
    // With the 2 s already played this passes the full countdown; one still running after the skip
    // would turn the result to true.
    run_seconds(5.0f);
    EXPECT_EQ(result, std::optional<bool>(false)) << "the callback runs once";
}

TEST_F(HouseAdsTest, TheBackKeyClosesAnInterstitialButNotARewardedVideo) {
    ads.show_interstitial();
    ads.back();
    EXPECT_EQ(ads.showing(), HouseAds::Showing::nothing);
    // A video may follow an interstitial at once: the 45 s gap does not hold it back.
    ads.show_rewarded([](bool) {});
    ads.back();
    EXPECT_EQ(ads.showing(), HouseAds::Showing::rewarded);
}

TEST_F(HouseAdsTest, AVideoAskedForWhileAnotherAdvertIsUpEndsUnwatched) {
    ads.show_interstitial();
    std::optional<bool> result;
    LogCapture log;
    // A refused request still gets its answer, false on the next step, so a caller waiting for the
    // callback is not left hanging. The interstitial stays up.
    ads.show_rewarded([&](bool watched) { result = watched; });
    engine.step(kFrame_s);
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_EQ(ads.showing(), HouseAds::Showing::interstitial);
}

TEST_F(HouseAdsTest, ACoveringAdvertTakesEveryPressAndTheBannerOnlyItsStrip) {
    // The first point lies inside the banner's strip at the top, the other far below it.
    const Vec2 middle{640, 360}, top_left{20, 20};
    EXPECT_FALSE(ads.press(layout, top_left)) << "no banner yet";
    ads.show_top_banner();
    EXPECT_TRUE(ads.press(layout, top_left));
    EXPECT_FALSE(ads.press(layout, middle));
    ads.show_interstitial();
    EXPECT_TRUE(ads.press(layout, middle));
    EXPECT_EQ(ads.showing(), HouseAds::Showing::interstitial) << "only the close button closes it";
}

TEST_F(HouseAdsTest, TheCloseAndSkipButtonsFollowAWideWindowsRightEdge) {
    const UiLayout wide = UiLayout::for_window({2560, 1080});
    // Margins are in layout units and the rects in window pixels, hence the scale: at 1.5, for
    // instance, 16 units would be 24 px.
    EXPECT_NEAR(HouseAds::close_button_rect(wide).max.x, 2560.0f - 16.0f * wide.scale, 0.01f);
    EXPECT_NEAR(HouseAds::skip_button_rect(wide).max.y, 1080.0f - 30.0f * wide.scale, 0.01f);
}
}  // namespace
