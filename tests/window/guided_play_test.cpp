// A first-time player finishes every level by keyboard alone, following only what the screen
// shows: the hint line, the guide arrow, the minimap's road, the speed gauge, the buttons with
// their labels, and on foot the marker over whoever to walk to. The "player" holds the arrow keys
// as a person would (steering builds up as the window's keyboard does), drives at a moderate
// speed, slows down when the hint says to park or pull over, presses the button a hint or a
// dialog offers with Tab and Enter, and walks where the marker hangs. Each level must end complete
// inside its time limit with at least two stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "flow/gameplay_script.h"
#include "flow/level_table.h"
#include "game/game_keys.h"
#include "game/road.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/window/button_focus.h"
#include "platform/window/input.h"
#include "tests/flow/level1_fixture.h"
#include "vehicle/main_camera.h"
#include "vehicle/vehicle_manager_script.h"
#include "vehicle/walk_goal_marker.h"

namespace {
constexpr float kCruise_mps = 8.0f;  // about 29 km/h: moderate for a bus in town
constexpr float kParking_mps = 2.5f;
constexpr float kBend_mps = 5.5f;          // about 20 km/h round a bend
constexpr float kBendLookAhead_m = 25.0f;
constexpr float kBendAngle_deg = 20.0f;
constexpr float kLookAhead_m = 10.0f;
constexpr float kDeadBand_deg = 4.0f;
constexpr float kSeesAhead_m = 22.0f;      // a car standing this near in the lane is passed
constexpr float kPassingLane_m = 0.6f;     // right of the centre line while passing it
constexpr float kKeepPassing_s = 3.0f;
constexpr float kBusHalfLength_m = 6.5f;
constexpr float kWalkCheck_s = 1.0f;       // on foot: this often the walker sees whether it gets nearer
constexpr float kWalkProgress_m = 0.3f;
constexpr float kSidestep_s = 1.2f;
constexpr float kSidestep_deg = 70.0f;
constexpr float kHammerSeen_m = 45.0f;     // the gantry stands out this far ahead
constexpr float kHammerAcross_m = 14.0f;     // wider than the head's whole swing, so it is never lost from view
constexpr float kHammerStopShort_m = 3.5f;  // from the bus's nose to the head's path
constexpr float kHeadClear_m = 3.7f;        // the head this far left of the bus's middle misses it
// Labels of the buttons a dialog offers to go on with, pressed whenever one is on screen.
constexpr const char* kGoOnLabels[] = {"OK", "Give Keys", "Close", "Get Out", "Get In"};

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

class GuidedPlay : public Level1Test, public ::testing::WithParamInterface<int> {
protected:
    const UiLayout layout = UiLayout::for_window({1280, 720});
    ButtonFocus focus{engine, nullptr};
    float key_steer = 0.0f;
    float passing_s = 0.0f;  // still keeping out to pass what stood ahead
    float sidestep_s = 0.0f;  // walking aside round something in the way
    float sidestep_side = 1.0f;
    float walk_check_s = kWalkCheck_s;
    float closest_walk_m = INFINITY;
    bool going_under_hammer = false;
    std::optional<float> hammer_head_x;  // across the bus's view, last frame

    std::string hint() { return text_of("HintText"); }
    float shown_speed_mps() { return std::stof(text_of("SpeedText")) / 3.6f; }
    SceneObject& bus() { return *VehicleManagerScript::SelectedCar.object(); }

    // The label of a button on screen that the hint names ("Press Open Door to ..."), or that a
    // dialog or the on-foot controls offer to go on with.
    std::optional<std::string> button_to_press() {
        const std::string said = hint();
        for (const FocusStop& stop : focus_stops(engine, layout, nullptr)) {
            const UiButton* button = stop.button.get() ? stop.button.get()->get<UiButton>() : nullptr;
            if (!button) continue;
            if (starts_with(said, "Press ") && said.find(button->label) == 6) return button->label;
            for (const char* label : kGoOnLabels)
                if (button->label == label) return button->label;
        }
        return std::nullopt;
    }

    // Enter alone when the hint names it for the button, else Tab to the button with that label,
    // then Enter.
    void press_by_keyboard(const std::string& label) {
        if (hint().find("(Enter)") != std::string::npos && !focus.is_ring_shown()) return focus.activate(layout);
        const auto on_it = [&] {
            const SceneObject* focused = focus.focused_button().object();
            const UiButton* button = focused ? focused->get<UiButton>() : nullptr;
            return focus.is_ring_shown() && button && button->label == label;
        };
        for (int i = 0; i < 40 && !on_it(); ++i) focus.move(FocusMove::next, layout);
        if (on_it()) focus.activate(layout);
    }

    // Where the driver aims: the goal the arrow points at once the hint says it is near, else
    // the road ahead on the minimap, in its lane or, passing, near the centre line. The bearing
    // in degrees, positive to the right.
    float aim_bearing_deg(const Road& road, bool goal_near, bool passing) {
        const float arrow_deg = object("GuideArrow").local_euler_deg().z;
        if (goal_near) return -(arrow_deg > 180.0f ? arrow_deg - 360.0f : arrow_deg);
        const float lane_m = passing ? kPassingLane_m : Road::kLaneOffset_m;
        const Vec3 ahead =
            bus().inverse_transform_point(road.lane_point(road.along_nearest(bus().position()) + kLookAhead_m, lane_m));
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    }

    // Through the windscreen: a car or anything solid standing in the way just ahead, across the
    // bus's width. Once seen the driver keeps out to pass it for a while, not only while it is
    // dead ahead.
    bool is_something_ahead(const Road& road) {
        const SceneObject& self = bus();
        for (float side_m : {-1.2f, 0.0f, 1.2f}) {
            const Vec3 from = self.transform_point({side_m, 1.0f, 7.0f});
            const auto hit = engine.physics().raycast(from, self.forward(), kSeesAhead_m, self.get<RigidBody>());
            if (!hit || !hit->collider || self.is_ancestor_of(hit->collider->object())) continue;
            // Only what stands in the bus's own lane: oncoming traffic is not overtaken.
            const Vec3 at = from + self.forward() * hit->distance;
            const float along_m = road.along_nearest(at);
            if (glm::dot(at - road.point_at(along_m), road.right_at(along_m)) > 0.0f) passing_s = kKeepPassing_s;
        }
        return passing_s > 0.0f;
    }

    // A swinging hammer the driver sees ahead: it comes up slowly, stops just short of the head's
    // path and goes the moment the head swings out of the bus's lane to the far side, the longest
    // it stays clear; then it keeps going until it is through. The fastest the driver may go for
    // the hammer, or none.
    std::optional<float> hammer_speed_mps() {
        const SceneObject& self = bus();
        std::optional<Vec3> head;
        engine.for_each_object([&](SceneObject& object) {
            if (object.name() != "HammerHead" || !object.is_shown()) return;
            const Vec3 seen = self.inverse_transform_point(object.position());
            if (seen.z > -kBusHalfLength_m && seen.z < kHammerSeen_m && std::abs(seen.x) < kHammerAcross_m) head = seen;
        });
        const std::optional<float> head_was_x = std::exchange(hammer_head_x, head ? std::optional(head->x) : std::nullopt);
        if (!head) {
            going_under_hammer = false;
            return std::nullopt;
        }
        if (going_under_hammer) return std::nullopt;
        const float stop_line_m = kHammerStopShort_m + kBusHalfLength_m;
        const bool leaves_the_lane = head_was_x && *head_was_x >= -kHeadClear_m && head->x < -kHeadClear_m;
        if (head->z < stop_line_m + 2.0f && leaves_the_lane) going_under_hammer = true;
        return going_under_hammer ? std::nullopt : std::optional(head->z < stop_line_m ? 0.0f : kParking_mps);
    }

    // The road as the minimap draws it; empty for the first frames, until the map fills in.
    std::optional<Road> map_road() {
        const std::vector<std::vector<Vec3>>& map_lines = object("MiniMap").get<UiMap>()->lines;
        if (map_lines.empty()) return std::nullopt;
        return Road(map_lines.front(), 12.0f);
    }

    // A bend the minimap shows coming up: the road's heading a little way on differs from the bus's.
    bool is_bend_ahead(const Road& road) {
        const float along_m = road.along_nearest(bus().position());
        const Vec3 later = road.direction_at(along_m + kBendLookAhead_m);
        return glm::dot(later, bus().forward()) < std::cos(glm::radians(kBendAngle_deg));
    }

    void hold_keys(float bearing_deg, float throttle) {
        const float wanted = bearing_deg > kDeadBand_deg ? 1.0f : bearing_deg < -kDeadBand_deg ? -1.0f : 0.0f;
        key_steer = ramp_key_steer(key_steer, wanted, kDt_s);
        DriveInput& keys = engine.services().held_drive;
        keys.steer = key_steer;
        keys.throttle = throttle;
    }

    void drive_one_frame() {
        passing_s = std::max(0.0f, passing_s - kDt_s);
        const std::string said = hint();
        const bool goal_near =
            starts_with(said, "Park") || starts_with(said, "Pull over") || starts_with(said, "Follow the markers");
        const bool stand = said.empty() || starts_with(said, "Press") || starts_with(said, "Read");
        const std::optional<Road> road = map_road();
        if (!road) return hold_keys(0.0f, 0.0f);
        const bool passing = is_something_ahead(*road);
        float target_mps = stand                  ? 0.0f
                           : goal_near || passing ? kParking_mps
                           : is_bend_ahead(*road) ? kBend_mps
                                                  : kCruise_mps;
        if (const std::optional<float> hammer_mps = hammer_speed_mps()) target_mps = std::min(target_mps, *hammer_mps);
        const float speed_mps = shown_speed_mps();
        // The brake key held at a standstill would reverse: let go once the bus has stopped.
        const float throttle = speed_mps < target_mps ? 1.0f : speed_mps > target_mps + 1.5f || (stand && speed_mps > 0.3f) ? -1.0f : 0.0f;
        hold_keys(aim_bearing_deg(*road, goal_near, passing), throttle);
    }

    // On foot: up, turning towards the marker hanging over whoever to walk to (the arrow over
    // the valet, the marker over the bus). Up walks away from the camera, so the marker's bearing
    // is taken from the camera's view. Held up by something in the way (a post, a car), the
    // walker steps aside for a moment, as a person walks round it.
    void walk_one_frame() {
        const SceneObject* camera = find_main_camera(engine);
        const SceneObject* goal = nullptr;
        const SceneObject* walker = engine.find_by_name_quiet("Driver");
        for (WalkGoalMarker* marker : engine.find_all<WalkGoalMarker>())
            if (marker->marker.get() && marker->marker.get()->is_shown()) goal = marker->marker.get(), walker = marker->walker.get();
        if (!goal) goal = engine.find_by_name_quiet("ValetArrow");
        if (!camera || !goal || !walker) return hold_keys(0.0f, 0.0f);
        const float distance_m = glm::length(Vec2(goal->position().x - walker->position().x,
                                                  goal->position().z - walker->position().z));
        if (sidestep_s > 0.0f) {
            sidestep_s -= kDt_s;
        } else if ((walk_check_s -= kDt_s) <= 0.0f) {
            if (distance_m > closest_walk_m - kWalkProgress_m) {
                sidestep_s = kSidestep_s;
                sidestep_side = -sidestep_side;  // the other way round this time
            }
            closest_walk_m = distance_m;
            walk_check_s = kWalkCheck_s;
        }
        const Vec3 to_marker = camera->inverse_transform_point(goal->position());
        const float aside_deg = sidestep_s > 0.0f ? sidestep_side * kSidestep_deg : 0.0f;
        hold_keys(glm::degrees(std::atan2(to_marker.x, to_marker.z)) + aside_deg, 1.0f);
    }

    bool level_over() { return is_shown("GameCompleteDialog") || is_shown("GameFailDialog"); }
};

TEST_P(GuidedPlay, TheLevelByKeyboardFollowingTheGuidance) {
    const int level = GetParam();
    start_level(level);
    const int frames = static_cast<int>(level_table()[level].level_time_s / kDt_s) + 60;
    for (int frame = 0; frame < frames && !level_over(); ++frame) {
        if (const std::optional<std::string> label = button_to_press(); label && frame % 30 == 0) press_by_keyboard(*label);
        if (engine.services().on_foot) walk_one_frame();
        else drive_one_frame();
        step_frames(engine, 1, kDt_s);
    }
    EXPECT_TRUE(is_shown("GameCompleteDialog")) << "the hint at the end: " << hint() << " | " << (is_shown("FailMessage") ? text_of("FailMessage") : "");
    std::printf("guided play: level %d done with %s left\n", level + 1, clock().c_str());
    EXPECT_GE(stored(keys::level_stars(level + 1), 0), 2) << "finished at a moderate speed with two stars or more";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GuidedPlay, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
}  // namespace
