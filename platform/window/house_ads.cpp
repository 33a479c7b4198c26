/*
 * Runs the adverts as a small state machine held in `showing_`: a show call leaves `nothing`, and
 * a close, a skip or a finished countdown returns to it, so two full-screen adverts are never up
 * together. Times from the engine's real clock decide when the next interstitial is due and when
 * the rewarded video ends, which is noticed only when update() is called. Full-screen adverts take
 * their promotion by a shared counter, the banner by the clock.
 */
#include "platform/window/house_ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
const Promotion kAboutTheGame{"Busdrive", "Ten levels, five buses: how far can you drive?"};
}  // namespace

void HouseAds::set_promotions(std::vector<Promotion> promotions) { promotions_ = std::move(promotions); }

double HouseAds::now() const { return engine() ? engine()->time().real_time : 0.0; }

bool HouseAds::is_interstitial_available() {
    if (showing_ != Showing::nothing) return false;
    if (!has_shown_interstitial_) return now() >= first_interstitial_after_s;
    // Counted from the close, not from the showing: closed at 100 s, the next one is due from 145
    // s.
    return now() - interstitial_closed_at_s_ >= kInterstitialGap_s;
}

void HouseAds::show_interstitial() {
    if (!is_interstitial_available()) {
        log_error("adverts: no interstitial is available now; skipped");
        return;
    }
    showing_ = Showing::interstitial;
    has_shown_interstitial_ = true;
    ++promotion_index_;
}

void HouseAds::show_rewarded(std::function<void(bool)> done) {
    if (showing_ != Showing::nothing) {
        log_error("adverts: another advert is on screen; the rewarded video ends unwatched");
        // A refused request still gets its answer, so the caller is not left waiting for a result.
        post_completion(std::move(done), false);
        return;
    }
    showing_ = Showing::rewarded;
    rewarded_started_at_s_ = now();
    rewarded_done_ = std::move(done);
    ++promotion_index_;
}

double HouseAds::rewarded_seconds_left() const {
    if (showing_ != Showing::rewarded) return 0.0;
    return std::max(0.0, kRewardedLength_s - (now() - rewarded_started_at_s_));
}

void HouseAds::update() {
    if (showing_ == Showing::rewarded && rewarded_seconds_left() <= 0.0) end_rewarded(true);
}

// The callback runs between frames, at the start of the next one, never inside this call.
void HouseAds::end_rewarded(bool watched_to_end) {
    showing_ = Showing::nothing;
    auto done = std::move(rewarded_done_);
    // A moved-from std::function is left in an unspecified state, so the member is emptied
    // explicitly.
    rewarded_done_ = nullptr;
    post_completion(std::move(done), watched_to_end);
}

bool HouseAds::press(const UiLayout& layout, Vec2 point) {
    switch (showing_) {
        case Showing::interstitial:
            if (close_button_rect(layout).contains(point)) close_interstitial();
            return true;
        case Showing::rewarded:
            if (skip_button_rect(layout).contains(point)) end_rewarded(false);
            return true;
        case Showing::nothing:
            return banner_shown_ && banner_rect(layout).contains(point);
    }
    return false;
}

void HouseAds::back() {
    if (showing_ == Showing::interstitial) close_interstitial();
}

void HouseAds::close_interstitial() {
    showing_ = Showing::nothing;
    interstitial_closed_at_s_ = now();
}

bool HouseAds::is_had(const Promotion& promotion) const {
    return !promotion.had_when_key.empty() && engine() && engine()->store().get_int(promotion.had_when_key, 0) != 0;
}

// The remainder keeps a growing turn in range as promotions drop out: with three left, turn 7
// gives 7 % 3 = 1, the second of them. The result may refer into `promotions_`, so it must not be
// kept across set_promotions().
const Promotion& HouseAds::promotion_for(size_t turn) const {
    std::vector<const Promotion*> left;
    for (const Promotion& promotion : promotions_)
        if (!is_had(promotion)) left.push_back(&promotion);
    return left.empty() ? kAboutTheGame : *left[turn % left.size()];
}

const Promotion& HouseAds::interstitial_promotion() const { return promotion_for(promotion_index_); }

const Promotion& HouseAds::banner_promotion() const {
    // At 20 s, 20 / 8 = 2.5 is cut to turn 2.
    return promotion_for(static_cast<size_t>(std::max(0.0, now()) / kBannerRotation_s));
}

ScreenRect HouseAds::banner_rect(const UiLayout& layout) {
    return layout.place_reference({0.0f, 0.0f}, {layout.canvas().x, kBannerHeight_px});
}

ScreenRect HouseAds::close_button_rect(const UiLayout& layout) {
    const float right = layout.canvas().x;
    return layout.place_reference({right - 96.0f, 16.0f}, {right - 16.0f, 96.0f});
}

ScreenRect HouseAds::skip_button_rect(const UiLayout& layout) {
    const Vec2 canvas = layout.canvas();
    return layout.place_reference({canvas.x - 236.0f, canvas.y - 106.0f}, {canvas.x - 36.0f, canvas.y - 30.0f});
}
