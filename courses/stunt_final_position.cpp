/*
 * Turns the player's entry into a delayed comparison of the collected points with the level's
 * target. The trigger schedules gamecomplete, which either completes the level at once or
 * schedules disabletext, and that step hides the message and fails the level. The strings given to
 * invoke are the op names registered in describe, so the two must change together.
 */
#include "courses/stunt_final_position.h"

#include "courses/playercontroller.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/shared_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(StuntFinalPosition);

namespace {
constexpr float kCheckDelay_s = 0.1f;
constexpr float kMessageShown_s = 1.0f;
}  // namespace

void StuntFinalPosition::describe(Kind<StuntFinalPosition>& kind) {
    kind.wants(Callback::scene_start | Callback::trigger);
    kind.op("gamecomplete", &StuntFinalPosition::gamecomplete);
    kind.op("disabletext", &StuntFinalPosition::disabletext);
    kind.shared("isOver", &isOver);
    kind.field("notenoughpoints", &StuntFinalPosition::notenoughpoints);
}

void StuntFinalPosition::on_start() {
    // The flag is static and outlives the scene; left set by an earlier success, it would make the
    // trigger ignore each entry.
    isOver = false;
    notenoughpoints = engine().find_by_name(names::kNotEnoughPoints);
}

// Every entry schedules its own check.
void StuntFinalPosition::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() == player && !isOver) invoke("gamecomplete", kCheckDelay_s);
}

void StuntFinalPosition::gamecomplete() {
    LevelControl* level = level_control(engine());
    if (!level) return;
    // Reaching the target exactly is enough: with a target of 50, 50 points complete the level and
    // 49 do not.
    if (playercontroller::coinscore >= level->points_target()) {
        level->complete();
        isOver = true;
        return;
    }
    SceneObject* message = notenoughpoints.get();
    if (!message) {
        log_missing("StuntFinalPosition.notenoughpoints is not set");
    } else {
        if (auto* text = message->get<UiText>()) text->text = kNotEnoughText;
        else log_missing("\"NotEnoughPoints\" has no text");
        message->show();
    }
    // Stands outside the else, so the level still fails after the second when the message object
    // is unset.
    invoke("disabletext", kMessageShown_s);
}

void StuntFinalPosition::disabletext() {
    if (SceneObject* message = notenoughpoints.get()) message->hide();
    if (LevelControl* level = level_control(engine())) level->fail(FailReason::points_short);
}
