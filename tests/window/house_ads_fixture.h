#pragma once
// The window's advert service as a test holds it: the engine's own, taken as though the session
// were past its first minute, so an interstitial can be offered at once.
#include "platform/engine.h"
#include "platform/window/house_ads.h"

inline HouseAds& house_ads_mid_session(Engine& engine) {
    auto& ads = static_cast<HouseAds&>(engine.ads());
    ads.first_interstitial_after_s = 0.0;
    return ads;
}
