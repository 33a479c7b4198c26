#include "vehicle/road_recovery.h"

#include <algorithm>
#include <cmath>

#include "game/reset_hold_back.h"
#include "game/reset_keep_out.h"
#include "game/road.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(RoadRecovery);

void RoadRecovery::describe(Kind<RoadRecovery>& kind) {
    kind.wants(Callback::frame);
    kind.op("ResetToRoad", &RoadRecovery::ResetToRoad);
    kind.field("message", &RoadRecovery::message).may_be_unset();  // a scene without a message line
}

bool RoadRecovery::is_driven() const {
    const VehicleController* vehicle = object().get<VehicleController>();
    return vehicle && vehicle->is_driven() && !vehicle->is_driver_out();
}

void RoadRecovery::on_frame() {
    if (message_left_s_ > 0.0f) {
        message_left_s_ -= engine().time().dt;
        if (SceneObject* line = message.object(); line && message_left_s_ <= 0.0f) line->hide();
    }
    if (!is_driven()) return;
    if (object().position().y < kFallen_m) {
        if (back_to_road()) say("The bus fell off the world: back on the road");
    } else if (engine().services().key_went_down(Key::reset)) {
        ResetToRoad();
    }
}

void RoadRecovery::ResetToRoad() {
    if (!is_driven()) return;
    if (back_to_road()) {
        say("Reset: back in the right-hand lane, facing along the road");
    } else if (VehicleController* vehicle = object().get<VehicleController>()) {
        vehicle->ResetVehicle();
        say("Reset: the bus stands upright");
    }
}

bool RoadRecovery::back_to_road() {
    const LevelRoad* level = engine().find_first_quiet<LevelRoad>();
    VehicleController* vehicle = object().get<VehicleController>();
    if (!level || !vehicle) return false;
    const float farthest_m = farthest_landing_m(level->road);
    const float nearest_m = std::min(level->road.along_nearest(object().position()), farthest_m);
    const float along_m = clear_landing_m(level->road, nearest_m, farthest_m);
    vehicle->put_at(level->road.lane_point(along_m) + Vec3(0.0f, kDropHeight_m, 0.0f),
                    landing_heading_deg(level->road, along_m));
    return true;
}

// Facing the lane a little way on rather than along the road at the spot itself: on a bend's arc
// the road's direction there points off the road the bus is about to need, so a bus put in the arc
// where a bend meets a straight and driven on without steering ran off the straight within
// seconds; facing a point a bus length on, it follows the road out of the arc.
float RoadRecovery::landing_heading_deg(const Road& road, float along_m) {
    constexpr float kAimAhead_m = 12.0f;
    if (along_m + kAimAhead_m > road.length_m()) return road.heading_deg_at(along_m);
    const Vec3 way = road.lane_point(along_m + kAimAhead_m) - road.lane_point(along_m);
    return glm::degrees(std::atan2(way.x, way.z));
}

// The farthest along the road the bus may land: short of every shown goal still to be driven
// through, by half the bus and the goal's own depth, so the bus drives through it from there.
float RoadRecovery::farthest_landing_m(const Road& road) const {
    constexpr float kShortOfGoal_m = 2.5f;
    float farthest_m = road.length_m();
    for (const ResetHoldBack* goal : engine().listed<ResetHoldBack>())
        if (goal->object().is_shown())
            farthest_m = std::min(farthest_m, road.along_nearest(goal->object().position()) - kHalfLength_m - kShortOfGoal_m);
    return std::max(farthest_m, 0.0f);
}

// A hazard of the road (a hammer's sweep, a mine) reaches the footprint of a bus put at `along_m`,
// or lies ahead of it closer than the room a driver needs to see it and steer round or stop: the
// chase view hides the road just past the bonnet, so a mine a few metres ahead was met unseen.
bool RoadRecovery::is_in_harms_way(const Road& road, float along_m) const {
    for (const ResetKeepOut* hazard : engine().listed<ResetKeepOut>()) {
        if (!hazard->object().is_shown()) continue;
        const float ahead_m = road.along_nearest(hazard->object().position()) - along_m;
        const float keep_m = hazard->reach_m + kHalfLength_m + (ahead_m > 0.0f ? kSeeAhead_m : 0.0f);
        if (std::abs(ahead_m) < keep_m) return true;
    }
    return false;
}

// Something stands on the lane where a bus put at `along_m` would land: rays straight down over
// the bus's footprint meet more than the ground.
bool RoadRecovery::is_taken(const Road& road, float along_m) const {
    constexpr float kHalfWidth_m = 1.3f, kFrom_m = 8.0f, kAboveGround_m = 0.4f;
    const RigidBody* own = object().get<RigidBody>();
    const Vec3 forward = road.direction_at(along_m), right = road.right_at(along_m);
    const Vec3 middle = road.lane_point(along_m);
    for (float ahead_m = -kHalfLength_m; ahead_m <= kHalfLength_m; ahead_m += kHalfLength_m * 0.5f)
        for (float aside_m : {-kHalfWidth_m, 0.0f, kHalfWidth_m}) {
            const Vec3 from = middle + forward * ahead_m + right * aside_m + Vec3(0.0f, kFrom_m, 0.0f);
            const auto hit = engine().physics().raycast(from, Vec3(0.0f, -1.0f, 0.0f), kFrom_m, own);
            if (hit && hit->point.y > kAboveGround_m) return true;
        }
    return false;
}

// The lane point nearest `along_m`, back or on along the road, where the bus lands clear of
// anything standing there (a car halted in the lane: dropped onto it, the bus would be thrown
// over) and of the road's hazards, never beyond `farthest_m`. With no clear spot near, `along_m`
// itself.
float RoadRecovery::clear_landing_m(const Road& road, float along_m, float farthest_m) const {
    constexpr float kStep_m = 8.0f;
    constexpr int kSteps = 5;
    for (int k = 0; k <= kSteps; ++k)
        for (const float side : {-1.0f, 1.0f}) {
            const float at_m = std::clamp(along_m + side * kStep_m * static_cast<float>(k), 0.0f, farthest_m);
            if (!is_taken(road, at_m) && !is_in_harms_way(road, at_m)) return at_m;
        }
    return along_m;
}

void RoadRecovery::say(const std::string& text) {
    SceneObject* line = message.object();
    if (!line) return;
    if (UiText* shown = line->get<UiText>()) shown->text = text;
    line->show();
    message_left_s_ = kMessageShown_s;
}
