#pragma once
// The passenger stop bay and the terminal bay as pieces a level template drops on its road: the
// bay's trigger volume with its painted lines, guide arrow, fill meter and parking camera, the
// passengers and their walk, and the end volume where the walk ends. The kerb, where passengers
// wait and walk to, lies on the right of the bay's heading.
#include "content/level_piece.h"
#include "missions/final_position_script.h"
#include "missions/parking_position_script.h"

class Engine;

// Where a bay lies in the frame of the level root: the spot the parked bus's centre is snapped to,
// and the heading it is turned to (degrees about Y, 0 = +Z).
struct BaySite {
    Vec3 centre{0.0f};
    float heading_deg = 0.0f;
    SceneObject* buses = nullptr;         // every bus is snapped and frozen in the bay
    SceneObject* chase_camera = nullptr;  // given back the view when the parking camera is done
};

// The stop bay's door button, found by name by the autopilot's route.
inline constexpr const char* kDoorButtonName = "OpenDoor";

// The terminal bay, hidden until the stop is finished, with its passengers (hidden until the door
// opens) who walk from the bus door to the kerb, and the end volume at the kerb.
FinalPositionScript& build_terminal_bay(Engine& engine, SceneObject& level_root, const BaySite& site);
// The stop bay with passengers waiting at the kerb who walk to the bus door once the door button
// is pressed, and the end volume by the door. Finishing the stop shows `terminal_bay`.
ParkingPositionScript& build_stop_bay(Engine& engine, SceneObject& level_root, const BaySite& site,
                                      SceneObject* terminal_bay);
// Keeps roadside scenery off the bay's kerb side, where the passengers walk and the parking camera looks.
void keep_bay_clear(PieceContext& ctx, const BaySite& site);
