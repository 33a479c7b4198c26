/*
 * Each frame picks a goal while the walker is shown, shows or hides the marker to match, and
 * places it above that goal with a gentle bob.
 */
#include "vehicle/walk_goal_marker.h"

#include <cmath>

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(WalkGoalMarker);

void WalkGoalMarker::describe(Kind<WalkGoalMarker>& kind) {
    kind.wants(Callback::frame);
    kind.field("walker", &WalkGoalMarker::walker);
    kind.field("goals", &WalkGoalMarker::goals);
    kind.field("marker", &WalkGoalMarker::marker);
    kind.field("height_m", &WalkGoalMarker::height_m);
}

// List order decides, not distance: with two goals shown, the earlier entry wins.
SceneObject* WalkGoalMarker::shown_goal() const {
    for (const Ref<>& goal : goals)
        if (SceneObject* found = goal.object(); found && found->is_shown()) return found;
    return nullptr;
}

void WalkGoalMarker::on_frame() {
    SceneObject* shown = marker.object();
    if (!shown) return;  // an unset field is reported once, when the scene starts
    const SceneObject* person = walker.object();
    SceneObject* goal = person && person->is_shown() ? shown_goal() : nullptr;
    if (shown->is_shown_self() != (goal != nullptr)) shown->set_shown(goal != nullptr);
    if (!goal) return;
    // With the default height the marker swings between 2.35 and 2.85 m above the goal, one cycle
    // taking about 2.1 s.
    const float bob_m = kBob_m * std::sin(kBobRate * static_cast<float>(engine().time().game_time));
    shown->set_position(goal->position() + kUp * (height_m + bob_m));
}
