#pragma once
// Guidance while driving: an arrow on screen that points from the driven bus towards the nearest
// shown goal (a GuideTarget), along the road while the goal is far along it, and a hint line
// saying what to do next. Both show only while the
// driving controls are up; with no goal left the arrow hides and the hint clears.
#include <vector>

#include "platform/behaviour.h"
#include "game/road.h"
#include "platform/components.h"

class GuideTarget;

class GuideArrowScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "GuideArrowScript";
    static void describe(Kind<GuideArrowScript>& kind);
    void on_start() override;
    void on_frame() override;

    Ref<> Arrow;         // a UI image drawn pointing up the screen; turned by its roll
    Ref<UiText> HintText;

    // Where the goal lies from the bus: `distance_m` on the ground, `ahead_m` along the bus's
    // heading (negative once the bus is past it).
    struct GoalPlace {
        float distance_m = 0.0f;
        float ahead_m = 0.0f;
    };
    // The hint for a bus at `place` from `goal`, given whether the goal's action button is up and
    // whether the bus is off the level's road.
    static constexpr const char* kBlockedHint = "Blocked ahead: back up, then steer round it";
    // Further than this off the road's edge the hint says "Get back on the road"; a lake lies
    // beyond it, so a bus running wide is told before it reaches the water.
    static constexpr float kOffRoadVerge_m = 5.0f;
    static std::string hint_for(const GuideTarget& goal, GoalPlace place, bool action_up, bool off_road);

private:
    void show(bool arrow_shown, const std::string& hint);

    void look_for_goal();
    bool is_off_road(const Road::Nearest& bus_on_road) const;
    bool is_held_up(const SceneObject& bus);
    Vec3 arrow_aim(const SceneObject& bus, const GuideTarget& goal, float distance_m, const Road::Nearest& bus_on_road);
    const Road::Nearest& goal_on_road(const Road& road, Vec3 at_goal);

    static constexpr int kFramesBetweenSearches = 10;
    Ref<> bus_;  // the driven bus
    Ref<GuideTarget> goal_;  // the nearest shown goal when last looked for
    Ref<LevelRoad> road_;
    std::vector<Vec3> lane_line_;  // the road's right-hand lane, bends rounded
    bool action_up_ = false;  // its action button was up then
    // Where on the road the goal stood when last measured: a goal mostly stands still.
    Vec3 goal_measured_at_{NAN};
    Road::Nearest goal_on_road_;
    int frames_to_search_ = 0;
    float held_up_s_ = 0.0f;  // how long the bus has stood with the gas held in drive
};
