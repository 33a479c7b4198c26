#pragma once
// The window's advert service: the game's own promotions instead of a network's. A banner strip
// along the top once asked for, a full-screen interstitial with a close button, and a rewarded
// "video" that counts down five seconds with a Skip button. While an advert covers the screen it
// takes every press; the game underneath gets none.
//
// Times are the engine's real (unscaled) clock, so a paused game does not stop the countdown.
// Another interstitial is offered only 45 s after the last one closed, and none in the first
// minute of a session. What the adverts promote is the game's own content, handed in by the game.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/window/ui_layout.h"

class HouseAds final : public AdService {
public:
    static constexpr double kInterstitialGap_s = 45.0;
    static constexpr double kRewardedLength_s = 5.0;
    static constexpr float kBannerHeight_px = 56.0f;   // reference pixels
    static constexpr double kBannerRotation_s = 8.0;

    enum class Showing { nothing, interstitial, rewarded };

    static constexpr double kFirstInterstitialAfter_s = 60.0;
    double first_interstitial_after_s = kFirstInterstitialAfter_s;  // tests that start mid-session set 0

    // The promotions to show in turn, skipping those the player has had; with none left, one line
    // about the game itself.
    void set_promotions(std::vector<Promotion> promotions);
    void initialise() override {}
    void show_top_banner() override { banner_shown_ = true; }
    bool is_interstitial_available() override;
    void show_interstitial() override;
    bool is_rewarded_available() override { return showing_ == Showing::nothing; }
    void show_rewarded(std::function<void(bool watched_to_end)> done) override;

    // Each frame before the engine steps: a rewarded countdown that ran out ends the video.
    void update();
    // A press at `point` (window coordinates). True when an advert took it.
    bool press(const UiLayout& layout, Vec2 point);
    // The back key (Escape): closes an interstitial; a rewarded video is left only by Skip.
    void back();

    Showing showing() const { return showing_; }
    bool covers_screen() const { return showing_ != Showing::nothing; }
    bool is_banner_shown() const { return banner_shown_; }
    double rewarded_seconds_left() const;
    const Promotion& interstitial_promotion() const;
    const Promotion& banner_promotion() const;

    static ScreenRect banner_rect(const UiLayout& layout);
    static ScreenRect close_button_rect(const UiLayout& layout);
    static ScreenRect skip_button_rect(const UiLayout& layout);

private:
    void close_interstitial();
    void end_rewarded(bool watched_to_end);
    double now() const;
    bool is_had(const Promotion& promotion) const;
    // The promotion for `turn` among those still to show.
    const Promotion& promotion_for(size_t turn) const;

    Showing showing_ = Showing::nothing;
    bool banner_shown_ = false;
    bool has_shown_interstitial_ = false;
    double interstitial_closed_at_s_ = 0.0;
    double rewarded_started_at_s_ = 0.0;
    size_t promotion_index_ = 0;
    std::vector<Promotion> promotions_;
    std::function<void(bool)> rewarded_done_;
};
