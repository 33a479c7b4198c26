#pragma once
// Holds on to the scene's "Levels" object, the parent of the level content, from scene start.
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_object.h"

class LevelManagerScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "LevelManagerScript";
    static void describe(Kind<LevelManagerScript>& kind);
    void on_start() override;

    Ref<UiText> LevelText;

private:
    Ref<> LevelParent;
};
