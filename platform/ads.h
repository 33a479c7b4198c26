#pragma once
// The advertising service the game calls. Completion callbacks always run on the frame thread,
// between frames, never from inside the call that showed the video.
#include <functional>
#include <string>

class Engine;

// One of the game's own promotions, as a house advert shows it.
struct Promotion {
    std::string headline;
    std::string detail;
    // Set: the promotion is no longer shown once the settings store holds a nonzero integer under
    // this key (what it offers has been had).
    std::string had_when_key = {};
};

class AdService {
public:
    virtual ~AdService() = default;
    // The engine that owns the service; completions run between its frames.
    void attach(Engine& engine) { engine_ = &engine; }
    Engine* engine() const { return engine_; }
    virtual void initialise() = 0;
    virtual void show_top_banner() = 0;
    virtual bool is_interstitial_available() = 0;
    virtual void show_interstitial() = 0;
    virtual bool is_rewarded_available() = 0;
    // `done(true)` only when the video was watched to the end.
    virtual void show_rewarded(std::function<void(bool watched_to_end)> done) = 0;

protected:
    // Runs `done(watched_to_end)` at the start of the owning engine's next frame.
    void post_completion(std::function<void(bool)> done, bool watched_to_end) const;

private:
    Engine* engine_ = nullptr;
};

// The service that tests and the headless runner script: nothing is available until told, and
// every call is counted.
class ScriptedAds final : public AdService {
public:
    void initialise() override { ++initialise_calls; }
    void show_top_banner() override { ++banner_calls; }
    bool is_interstitial_available() override { return interstitial_available; }
    void show_interstitial() override { ++interstitials_shown; }
    bool is_rewarded_available() override { return rewarded_available; }
    void show_rewarded(std::function<void(bool)> done) override;

    bool interstitial_available = false;
    bool rewarded_available = false;
    bool next_video_watched = true;  // how the next rewarded video ends
    int initialise_calls = 0;
    int banner_calls = 0;
    int interstitials_shown = 0;
    int rewarded_shown = 0;
};
