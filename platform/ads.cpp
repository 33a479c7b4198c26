#include "platform/ads.h"

#include "platform/engine.h"

void ScriptedAds::show_rewarded(std::function<void(bool)> done) {
    ++rewarded_shown;
    const bool watched = next_video_watched;
    Engine::current().post([done = std::move(done), watched] { done(watched); });
}
