#pragma once
// The touch screen's steering, as the player chose on the settings panel: the two steering
// arrows or the steering wheel. Sits on the group holding both among the driving controls, so it
// shows with them, and keeps the chosen one shown and the other hidden each frame (the choice can
// change on the pause menu's settings panel).
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

class TouchSteeringChoice final : public Behaviour {
public:
    static constexpr const char* kKindName = "TouchSteeringChoice";
    static void describe(Kind<TouchSteeringChoice>& kind);
    void on_start_first() override;
    void on_frame() override;

    std::vector<Ref<>> Arrows;
    Ref<> Wheel;

private:
    void apply();
};
