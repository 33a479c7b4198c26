// A first-time player finishes level 1 by keyboard alone, following only what the screen shows:
// the hint line, the guide arrow, the minimap's road and the speed gauge. The "player" holds the
// arrow keys as a person would (steering builds up as the window's keyboard does), slows down
// when the hint says to park, and presses the door button with Tab and Enter when told to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "game/road.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/input.h"
#include "tests/flow/level1_fixture.h"

namespace {
constexpr float kCruise_mps = 8.0f;
constexpr float kParking_mps = 2.5f;
constexpr float kLookAhead_m = 18.0f;

class GuidedPlay : public Level1Test {
protected:
    const UiLayout layout = UiLayout::for_window({1280, 720});
    ButtonFocus focus{engine, nullptr};
    float key_steer = 0.0f;

    std::string hint() { return text_of("HintText"); }
    float shown_speed_kmh() { return std::stof(text_of("SpeedText")); }

    // Where the player aims: the goal the arrow points at once it is near, else the road ahead on
    // the minimap. Returns the bearing in degrees, positive to the right.
    float aim_bearing_deg() {
        SceneObject& bus = object("Bus 1");
        const float arrow_deg = object("GuideArrow").local_euler_deg().z;
        const float to_goal_deg = -(arrow_deg > 180.0f ? arrow_deg - 360.0f : arrow_deg);
        const bool goal_near = hint().rfind("Park", 0) == 0;
        if (goal_near) return to_goal_deg;
        const std::vector<std::vector<Vec3>>& map_lines = object("MiniMap").get<UiMap>()->lines;
        if (map_lines.empty()) return 0.0f;  // the map fills in during the first frames
        const Road road(map_lines.front(), 12.0f);
        const Vec3 ahead = bus.inverse_transform_point(road.lane_point(road.along_nearest(bus.position()) + kLookAhead_m));
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    }

    // Tab to the button the hint names, then Enter; a button no longer on screen is not pressed.
    void press_by_keyboard(const std::string& name) {
        const auto on_it = [&] {
            const SceneObject* focused = focus.focused_button().object();
            return focus.is_ring_shown() && focused && focused->name() == name;
        };
        for (int i = 0; i < 40 && !on_it(); ++i) focus.move(FocusMove::next, layout);
        if (on_it()) focus.activate(layout);
    }

    void drive_one_frame() {
        const float bearing = aim_bearing_deg();
        const float wanted = bearing > 4.0f ? 1.0f : bearing < -4.0f ? -1.0f : 0.0f;
        key_steer = ramp_key_steer(key_steer, wanted, kDt_s);
        const float target_mps = hint().rfind("Park", 0) == 0 ? kParking_mps : kCruise_mps;
        const float speed_mps = shown_speed_kmh() / 3.6f;
        DriveInput& keys = engine.services().held_drive;
        keys.steer = key_steer;
        keys.throttle = speed_mps < target_mps ? 1.0f : speed_mps > target_mps + 1.5f ? -1.0f : 0.0f;
        step_frames(engine, 1, kDt_s);
    }
};

TEST_F(GuidedPlay, LevelOneByKeyboardFollowingTheGuidance) {
    start_level(0);
    focus.activate(layout);  // Enter on the objective dialog's only button
    step_frames(engine, 1);
    ASSERT_TRUE(GameplayScript::isGameStarted);
    for (int frame = 0; frame < 90 * 60 && !is_shown("GameCompleteDialog") && !is_shown("GameFailDialog"); ++frame) {
        if (hint().find("Open Door") != std::string::npos) press_by_keyboard("OpenDoor");
        drive_one_frame();
    }
    EXPECT_TRUE(is_shown("GameCompleteDialog")) << "the hint at the end: " << hint();
    std::printf("guided play: level 1 done with %s left\n", clock().c_str());
    EXPECT_GE(stored(keys::level_stars(1), 0), 1) << "finished with time to spare";
}
}  // namespace
