/*
 * Fails the level when the player touches the hammer and shakes the camera for a while. The
 * trigger only raises a flag; the next frame step turns the shake on and books ShakeDisable to
 * turn it off. That frame step does not check play_over, so the shake still runs during the failed
 * ending.
 */
#include "courses/hammer_script.h"

#include "courses/time_lord.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(HammerScript);

void HammerScript::describe(Kind<HammerScript>& kind) {
    kind.wants(Callback::frame | Callback::trigger);
    kind.op("ShakeDisable", &HammerScript::ShakeDisable);
    kind.field("cam", &HammerScript::cam);
}

void HammerScript::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() != tags::kPlayer) return;
    // A rewind carries the bus back under the swinging head along a path it once drove clear of.
    if (const TimeLord* recorder = engine().find_first_quiet<TimeLord>(); recorder && recorder->is_rewinding()) return;
    iscamshake = true;
    if (LevelControl* level = level_control(engine())) level->fail(FailReason::hammer);
}

void HammerScript::on_frame() {
    if (!iscamshake) return;
    set_shake(true);
    invoke("ShakeDisable", kShake_s);
    // Cleared at once so that one hit books one ShakeDisable; left set, every frame would switch
    // the shake on again and book another.
    iscamshake = false;
}

void HammerScript::ShakeDisable() { set_shake(false); }

void HammerScript::set_shake(bool enabled) {
    SceneObject* camera = cam.get();
    CameraShake* shake = camera ? camera->get<CameraShake>() : nullptr;
    if (!shake) {
        log_missing("HammerScript.cam has no camera shake");
        return;
    }
    shake->enabled = enabled;
}
