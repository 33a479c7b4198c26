/*
 * Queues a rewarded video's outcome on the engine; with no callback or no attached engine, nothing
 * is posted.
 */
#include "platform/ads.h"

#include "platform/engine.h"

void AdService::post_completion(std::function<void(bool)> done, bool watched_to_end) const {
    if (done && engine_) engine_->post([done = std::move(done), watched_to_end] { done(watched_to_end); });
}

void ScriptedAds::show_rewarded(std::function<void(bool)> done) {
    ++rewarded_shown;
    post_completion(std::move(done), next_video_watched);
}
