#pragma once
// Fills the minimap with the level's road once the level has been built (the level's content is
// made during the scene's first frames, after the map's own start). The map draws the pointer
// that CarPointerScript moves with the bus, and the goals' marks, by itself.
#include "platform/behaviour.h"
#include "platform/components.h"

class MiniMapScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "MiniMapScript";
    static void describe(Kind<MiniMapScript>& kind);
    void on_frame() override;

    Ref<UiMap> Map;
};
