#pragma once
// A sprite flipbook flame on a UI image: four frames of `time` seconds each, then one frame of the
// same length with the image hidden, for ever. The waits count game time.
#include <string>

#include "platform/behaviour.h"
#include "platform/components.h"

class FlameAnimation final : public Behaviour {
public:
    static constexpr const char* kKindName = "FlameAnimation";
    static void describe(Kind<FlameAnimation>& kind);
    void on_start() override;

    std::string flame1, flame2, flame3, flame4;  // sprite names
    Ref<UiImage> Flame;
    float time = 0.03f;  // seconds per frame; set to 0.03 on start

private:
    Routine flame_routine();
    void show(const std::string& sprite);
};
