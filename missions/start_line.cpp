/*
 * Starts a list of waiting cars on the first crossing by the bus; crossed_ makes later entries do
 * nothing.
 */
#include "missions/start_line.h"

#include <string>

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "platform/path_mover.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(StartLine);

void StartLine::describe(Kind<StartLine>& kind) { kind.wants(Callback::trigger); }

void StartLine::on_trigger_enter(Collider& other) {
    if (crossed_ || other.object().tag() != tags::kSitcar) return;
    crossed_ = true;
    for (size_t index = 0; index < cars.size(); ++index) {
        PathMover* mover = nullptr;
        if (SceneObject* car = cars[index].get()) mover = car->get<PathMover>();
        // A car that is missing or has no mover is reported by its index, and the rest still
        // start.
        if (check_field(mover != nullptr, "StartLine.cars[" + std::to_string(index) + "] path mover"))
            mover->set_enabled(true);
    }
}
