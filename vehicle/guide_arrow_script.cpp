#include "vehicle/guide_arrow_script.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/game_keys.h"
#include "game/guide_target.h"
#include "game/road.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GuideArrowScript);

namespace {
float flat_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The point `ahead_m` further along `line` (at least two points) than its point nearest to `from`.
Vec3 point_ahead_on(const std::vector<Vec3>& line, Vec3 from, float ahead_m) {
    size_t nearest = 0;
    float nearest_t = 0.0f, nearest_m = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 leg = line[i + 1] - line[i];
        const float length2 = glm::dot(Vec2(leg.x, leg.z), Vec2(leg.x, leg.z));
        const Vec3 off = from - line[i];
        const float t = length2 > 0.0f ? std::clamp((off.x * leg.x + off.z * leg.z) / length2, 0.0f, 1.0f) : 0.0f;
        const float distance_m = flat_distance(from, line[i] + leg * t);
        if (distance_m < nearest_m) nearest = i, nearest_t = t, nearest_m = distance_m;
    }
    Vec3 at = line[nearest] + (line[nearest + 1] - line[nearest]) * nearest_t;
    for (size_t i = nearest + 1; i < line.size(); ++i) {
        const float step_m = flat_distance(line[i], at);
        if (step_m >= ahead_m) return at + (line[i] - at) * (ahead_m / step_m);
        ahead_m -= step_m;
        at = line[i];
    }
    return at;
}
}  // namespace

// Child (SelectedBus - 1) of "Cars", bound once: the parking cameras take the chase camera's
// place for a while, so the camera is no guide to which bus is driven.
void GuideArrowScript::on_start() {
    const SceneObject* cars = engine().find_by_name_quiet(names::kCars);
    if (!cars || cars->child_count() == 0) return;
    const int bus_number = engine().store().get_int(keys::kSelectedBus, 1);
    bus_ = cars->child(selected_bus_index(bus_number, cars->child_count(), "GuideArrowScript"));
}

void GuideArrowScript::describe(Kind<GuideArrowScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("Arrow", &GuideArrowScript::Arrow);
    kind.field("HintText", &GuideArrowScript::HintText);
}

// What the mission is doing comes first, then what the player must do there, then how to get there.
// Near a goal the bus must stop in, short of it or past it, the hint says which way to move on.
std::string GuideArrowScript::hint_for(const GuideTarget& goal, GoalPlace place, bool action_up, bool off_road) {
    constexpr float kLevelWithGoal_m = 2.0f;  // beside the goal: neither ahead nor behind
    if (goal.busy && !goal.busy_hint.empty()) return goal.busy_hint;
    if (action_up && !goal.action_hint.empty()) return goal.action_hint;
    if (place.distance_m <= goal.near_m && !goal.arrived) {
        if (place.ahead_m > kLevelWithGoal_m && !goal.ahead_hint.empty()) return goal.ahead_hint;
        if (place.ahead_m < -kLevelWithGoal_m && !goal.behind_hint.empty()) return goal.behind_hint;
    }
    if (place.distance_m <= goal.near_m && !goal.near_hint.empty()) return goal.near_hint;
    if (off_road) return "Get back on the road";
    return goal.far_hint;
}

// Further from the road's centre line than its half width and a verge.
bool GuideArrowScript::is_off_road(const Road::Nearest& bus_on_road) const {
    const LevelRoad* level = road_.get();
    return level && bus_on_road.distance_m > level->road.width_m() * 0.5f + kOffRoadVerge_m;
}

const Road::Nearest& GuideArrowScript::goal_on_road(const Road& road, Vec3 at_goal) {
    if (at_goal != goal_measured_at_) {
        goal_on_road_ = road.nearest(at_goal);
        goal_measured_at_ = at_goal;
    }
    return goal_on_road_;
}

// Far from a goal beside the road, ahead along it, the arrow points along the road, the way the
// bus must go: on a winding road the goal as the crow flies lies across the grass. With the bus
// off the road it points back onto the lane a little ahead, as the hint says to get back on: the
// goal as the crow flies may lie over a lake or a drop. Near the goal, or with the goal behind or
// away from the road, the arrow points at the goal.
Vec3 GuideArrowScript::arrow_aim(const SceneObject& bus, const GuideTarget& goal, float distance_m,
                                 const Road::Nearest& bus_on_road) {
    constexpr float kAimAhead_m = 25.0f;
    constexpr float kBackOnAhead_m = 10.0f;
    constexpr float kBesideRoad_m = 15.0f;  // a forecourt or car park off the road's edge
    const Vec3 at_goal = goal.object().position();
    const LevelRoad* level = road_.get();
    if (!level || distance_m <= goal.near_m) return at_goal;
    if (is_off_road(bus_on_road))
        return lane_line_.size() < 2 ? at_goal : point_ahead_on(lane_line_, bus.position(), kBackOnAhead_m);
    const Road& road = level->road;
    const Road::Nearest& goal_place = goal_on_road(road, at_goal);
    if (goal_place.distance_m > road.width_m() * 0.5f + kBesideRoad_m) return at_goal;
    if (goal_place.along_m - bus_on_road.along_m <= kAimAhead_m || lane_line_.size() < 2) return at_goal;
    return point_ahead_on(lane_line_, bus.position(), kAimAhead_m);  // round the bends as the lane does
}

// The driver asks for the gas in drive and the bus stands: something the player may not see from
// behind the bus (a parked car close in front, a wall) is in the way. Said once it has lasted a
// moment, so pulling away from a standstill never shows it.
bool GuideArrowScript::is_held_up(const SceneObject& bus) {
    constexpr float kStandingMps = 0.3f;
    constexpr float kHeldUpAfter_s = 1.2f;
    const VehicleController* kit = bus.get<VehicleController>();
    const bool pushing = kit && kit->input.throttle > 0.5f && !kit->input.handbrake && !kit->is_lever_in_reverse() &&
                         std::abs(kit->forward_speed_mps()) < kStandingMps;
    held_up_s_ = pushing ? held_up_s_ + engine().time().dt : 0.0f;
    return held_up_s_ >= kHeldUpAfter_s;
}

void GuideArrowScript::show(bool arrow_shown, const std::string& hint) {
    if (SceneObject* arrow = Arrow.get()) arrow->set_shown(arrow_shown);
    if (UiText* text = HintText.get()) text->text = hint;
}

// The engine's list of goals is looked through, and the scene searched for the goal's button, a
// few times a second, not every frame: a hint a sixth of a second late reads the same, and the
// arrow still turns every frame.
void GuideArrowScript::look_for_goal() {
    const SceneObject* bus = bus_.get();
    goal_ = {};
    action_up_ = false;
    float nearest_m = INFINITY;
    for (GuideTarget* goal : engine().listed<GuideTarget>()) {
        if (!goal->object().is_shown()) continue;
        if (const SceneObject* other = goal->yields_to.get(); other && other->is_shown()) continue;
        const float distance_m = flat_distance(goal->object().position(), bus->position());
        if (distance_m < nearest_m) goal_ = goal, nearest_m = distance_m;
    }
    if (!road_) {
        road_ = engine().find_first_quiet<LevelRoad>();
        if (const LevelRoad* level = road_.get()) lane_line_ = level->road.rounded_line(Road::kLaneOffset_m);
    }
    const GuideTarget* nearest = goal_.get();
    action_up_ = nearest && !nearest->action_button.empty() && engine().find_by_name_quiet(nearest->action_button);
}

// With the driving controls down there is nothing to steer, so no hint, unless the mission is busy
// (passengers walking on) and says what is happening.
void GuideArrowScript::on_frame() {
    const SceneObject* bus = bus_.get();
    if (!bus) return show(false, "");
    if (frames_to_search_-- <= 0) {
        look_for_goal();
        frames_to_search_ = kFramesBetweenSearches;
    }
    const GuideTarget* goal = goal_.get();
    if (!goal || !goal->object().is_shown()) {
        frames_to_search_ = 0;  // the goal is done: the next one is looked for at once
        return show(false, "");
    }
    if (!engine().services().driving_controls_up && !goal->busy) return show(false, "");
    const float distance_m = flat_distance(goal->object().position(), bus->position());
    const GoalPlace place{distance_m, bus->inverse_transform_point(goal->object().position()).z};
    const LevelRoad* level = road_.get();
    const Road::Nearest bus_on_road = level ? level->road.nearest(bus->position()) : Road::Nearest{};
    const bool blocked = is_held_up(*bus) && !action_up_ && !goal->busy;
    show(!action_up_ && !goal->busy,
         blocked ? kBlockedHint : hint_for(*goal, place, action_up_, is_off_road(bus_on_road)));
    // The bearing of where the arrow aims from the bus's heading: 0 straight ahead, positive to
    // the right. The arrow is drawn pointing up the screen, and an image turns clockwise on screen
    // with a negative roll.
    const Vec3 to_goal = bus->inverse_transform_point(arrow_aim(*bus, *goal, distance_m, bus_on_road));
    const float bearing_deg = glm::degrees(std::atan2(to_goal.x, to_goal.z));
    if (SceneObject* arrow = Arrow.get()) arrow->set_local_euler_deg({0.0f, 0.0f, -bearing_deg});
}
