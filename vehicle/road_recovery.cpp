/*
 * Checks the driven bus each frame, first for having fallen and otherwise for the reset key.
 * ResetToRoad is also registered as an op, so it tests is_driven itself; both routes end in
 * back_to_road, which leaves the bus alone when there is no LevelRoad.
 */
#include "vehicle/road_recovery.h"

#include "game/road.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(RoadRecovery);

void RoadRecovery::describe(Kind<RoadRecovery>& kind) {
    kind.wants(Callback::frame);
    kind.op("ResetToRoad", &RoadRecovery::ResetToRoad);
}

bool RoadRecovery::is_driven() const {
    const VehicleController* vehicle = object().get<VehicleController>();
    return vehicle && vehicle->is_driven() && !vehicle->is_driver_out();
}

void RoadRecovery::on_frame() {
    if (!is_driven()) return;
    if (object().position().y < kFallen_m) back_to_road();
    else if (engine().services().key_went_down(Key::reset)) ResetToRoad();
}

void RoadRecovery::ResetToRoad() {
    if (!is_driven()) return;
    const LevelRoad* level = engine().find_first_quiet<LevelRoad>();
    if (!level) return;
    // For a road 8 m wide the limit is 4 + 1.5 = 5.5 m.
    const bool off_road = level->road.distance_to(object().position()) > level->road.width_m() * 0.5f + kOffRoadMargin_m;
    // The up vector's y is the cosine of the tilt, so 0.6 is about 53 degrees.
    const bool tipped = object().up().y < kTipped_up;
    if (off_road || tipped) back_to_road();
}

void RoadRecovery::back_to_road() {
    const LevelRoad* level = engine().find_first_quiet<LevelRoad>();
    if (!level) return;
    const float along_m = level->road.along_nearest(object().position());
    object().set_position(level->road.lane_point(along_m) + Vec3(0.0f, kDropHeight_m, 0.0f));
    object().set_euler_deg({0.0f, level->road.heading_deg_at(along_m), 0.0f});
    // Placement alone would leave the bus its old fall or spin.
    if (RigidBody* body = object().get<RigidBody>()) {
        body->set_velocity(Vec3(0.0f));
        body->set_angular_velocity(Vec3(0.0f));
    }
}
