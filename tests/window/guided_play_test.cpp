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

#include "flow/gameplay_script.h"
#include "flow/level_table.h"
#include "game/game_keys.h"
#include "game/road.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/input.h"
#include "tests/flow/level1_fixture.h"
#include "vehicle/main_camera.h"
#include "vehicle/vehicle_manager_script.h"
#include "vehicle/walk_goal_marker.h"

namespace {
constexpr float kCruise_mps = 8.0f;  // about 29 km/h: moderate for a bus in town
constexpr float kParking_mps = 2.5f;
constexpr float kLookAhead_m = 18.0f;
constexpr float kDeadBand_deg = 4.0f;
// Labels of the buttons a dialog offers to go on with, pressed whenever one is on screen.
constexpr const char* kGoOnLabels[] = {"OK", "Give Keys", "Close", "Get Out", "Get In"};

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

class GuidedPlay : public Level1Test, public ::testing::WithParamInterface<int> {
protected:
    const UiLayout layout = UiLayout::for_window({1280, 720});
    ButtonFocus focus{engine, nullptr};
    float key_steer = 0.0f;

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

    // Tab to the button with that label, then Enter.
    void press_by_keyboard(const std::string& label) {
        const auto on_it = [&] {
            const SceneObject* focused = focus.focused_button().object();
            const UiButton* button = focused ? focused->get<UiButton>() : nullptr;
            return focus.is_ring_shown() && button && button->label == label;
        };
        for (int i = 0; i < 40 && !on_it(); ++i) focus.move(FocusMove::next, layout);
        if (on_it()) focus.activate(layout);
    }

    // Where the driver aims: the goal the arrow points at once the hint says it is near, else
    // the road ahead on the minimap. The bearing in degrees, positive to the right.
    float aim_bearing_deg(bool goal_near) {
        const float arrow_deg = object("GuideArrow").local_euler_deg().z;
        if (goal_near) return -(arrow_deg > 180.0f ? arrow_deg - 360.0f : arrow_deg);
        const std::vector<std::vector<Vec3>>& map_lines = object("MiniMap").get<UiMap>()->lines;
        if (map_lines.empty()) return 0.0f;  // the map fills in during the first frames
        const Road road(map_lines.front(), 12.0f);
        const Vec3 ahead =
            bus().inverse_transform_point(road.lane_point(road.along_nearest(bus().position()) + kLookAhead_m));
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    }

    void hold_keys(float bearing_deg, float throttle) {
        const float wanted = bearing_deg > kDeadBand_deg ? 1.0f : bearing_deg < -kDeadBand_deg ? -1.0f : 0.0f;
        key_steer = ramp_key_steer(key_steer, wanted, kDt_s);
        DriveInput& keys = engine.services().held_drive;
        keys.steer = key_steer;
        keys.throttle = throttle;
    }

    void drive_one_frame() {
        const std::string said = hint();
        const bool goal_near = starts_with(said, "Park") || starts_with(said, "Follow the markers");
        const bool stand = said.empty() || starts_with(said, "Press") || starts_with(said, "Read");
        const float target_mps = stand ? 0.0f : goal_near ? kParking_mps : kCruise_mps;
        const float speed_mps = shown_speed_mps();
        // The brake key held at a standstill would reverse: let go once the bus has stopped.
        const float throttle = speed_mps < target_mps ? 1.0f : speed_mps > target_mps + 1.5f || (stand && speed_mps > 0.3f) ? -1.0f : 0.0f;
        hold_keys(aim_bearing_deg(goal_near), throttle);
    }

    // On foot: up, turning towards the marker hanging over whoever to walk to. Up walks away from
    // the camera, so the marker's bearing is taken from the camera's view.
    void walk_one_frame() {
        const SceneObject* camera = find_main_camera(engine);
        const WalkGoalMarker* goal = nullptr;
        for (WalkGoalMarker* marker : engine.find_all<WalkGoalMarker>())
            if (marker->marker.get() && marker->marker.get()->is_shown()) goal = marker;
        if (!camera || !goal) return hold_keys(0.0f, 0.0f);
        const Vec3 to_marker = camera->inverse_transform_point(goal->marker.get()->position());
        hold_keys(glm::degrees(std::atan2(to_marker.x, to_marker.z)), 1.0f);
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
    EXPECT_TRUE(is_shown("GameCompleteDialog")) << "the hint at the end: " << hint();
    std::printf("guided play: level %d done with %s left\n", level + 1, clock().c_str());
    EXPECT_GE(stored(keys::level_stars(level + 1), 0), 2) << "finished at a moderate speed with two stars or more";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GuidedPlay, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
}  // namespace
