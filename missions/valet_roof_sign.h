#pragma once
// The VALET boards on the buses' roofs say the bus is in the valet's hands: they are hidden while
// the driver still drives and show from the moment the valet has the keys, that is exactly while
// the path to the final bay (shown at the end of the hand-over) is shown.
#include <vector>

#include "platform/behaviour.h"

class ValetRoofSign final : public Behaviour {
public:
    static constexpr const char* kKindName = "ValetRoofSign";
    static void describe(Kind<ValetRoofSign>& kind);
    void on_start() override;
    void on_frame() override;

    // Filled in by the level template.
    Ref<> finalparkingpath;   // shown once the valet has the keys
    std::vector<Ref<>> signs;  // each bus's board and its post

private:
    void show_signs();
};
