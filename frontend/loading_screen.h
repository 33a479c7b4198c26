#pragma once
// The loading screen: an overlay with a progress bar over a scene that loads in the background.
// The load is held back until it reports 0.9, the point where only the switch itself is left;
// the bar then jumps to 1 and the switch is allowed, so the bar never shows 0.9 to 1.
#include <memory>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_registry.h"

class LoadingScreen final : public Behaviour {
public:
    static constexpr const char* kKindName = "LoadingScreen";
    // The held load's progress once all but the switch is done: compared exactly, not as a bound.
    static constexpr float kReadyProgress = 0.9f;
    static void describe(Kind<LoadingScreen>& kind);

    void loadingscreen();   // loads build index 1, the garage
    void loadingscreen1();  // loads build index 2, the gameplay scene

    Ref<> LoadingScreenObj;
    Ref<UiSlider> slider;

private:
    // Resumes once per frame until the load is done, which happens as the new scene replaces the
    // old one (and this object with it). Keep this behaviour on an object that stays shown.
    Routine Loading(int build_index);
    void set_bar(float value);

    std::shared_ptr<AsyncLoad> async;
};
