/*
 * Walks a character from one marker to another and then brings on the next part of the level.
 * on_start places the character and starts its path mover; on_frame polls that mover and does the
 * boarding once it reports the end of the path. If on_start gives up early, the mover is left as
 * it was.
 */
#include "missions/passenger_boarding.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/path_mover.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PassengerBoarding);

void PassengerBoarding::describe(Kind<PassengerBoarding>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("from", &PassengerBoarding::from);
    kind.field("to", &PassengerBoarding::to);
    kind.field("nextMission", &PassengerBoarding::nextMission);
    kind.field("carGoal", &PassengerBoarding::carGoal);
    kind.field("pullOutGoal", &PassengerBoarding::pullOutGoal);
}

// Scene start runs when the character is first shown, so the markers stand where the halted car
// and the pull-over spot are now.
void PassengerBoarding::on_start() {
    // The optional references are tested first, so an empty one is skipped without a report.
    if (carGoal) hide_field(carGoal, field_label(*this, &PassengerBoarding::carGoal));
    SceneObject& self = object();
    PathMover* mover = self.get<PathMover>();
    if (!check_field(mover != nullptr, "PassengerBoarding: the character's path mover")) return;
    const SceneObject* door = from.get();
    const SceneObject* bus_door = to.get();
    if (!check_field(door && bus_door, "PassengerBoarding.from and .to")) return;
    self.set_position(door->position());
    // The target is read once, so the bus has to stay where it is during the walk.
    mover->waypoints = {bus_door->position()};
    mover->set_enabled(true);
    if (Animator* animator = self.get<Animator>()) animator->set_bool(anim_flags::kWalk, true);
}

void PassengerBoarding::on_frame() {
    const PathMover* mover = object().get<PathMover>();
    // The enabled test keeps a character whose walk was never started from boarding, whatever its
    // idle mover answers. boarded_ makes the steps below run once.
    if (boarded_ || !mover || !mover->is_enabled() || !mover->is_finished()) return;
    boarded_ = true;
    if (Animator* animator = object().get<Animator>()) animator->set_bool(anim_flags::kWalk, false);
    if (nextMission) show_field(nextMission, field_label(*this, &PassengerBoarding::nextMission));
    if (pullOutGoal) show_field(pullOutGoal, field_label(*this, &PassengerBoarding::pullOutGoal));
    object().hide();
}
