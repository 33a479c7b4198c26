/*
 * Places and restarts a splash effect at the spot where the player enters the trigger.
 */
#include "effects/water_splash.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(WaterSplash);

void WaterSplash::describe(Kind<WaterSplash>& kind) {
    kind.wants(Callback::trigger);
    kind.field("splash", &WaterSplash::splash);
    kind.field("surface_y_m", &WaterSplash::surface_y_m);
}

void WaterSplash::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kPlayer) return;
    SceneObject* spray = splash.get();
    if (!check_field(spray != nullptr, "WaterSplash.splash")) return;
    Vec3 at = object().inverse_transform_point(other.object().position());
    // Only the height is replaced, in the lake's frame: an entry at (3, -0.4, 7) becomes (3, 0.1,
    // 7) before going back to world space.
    at.y = surface_y_m;
    spray->set_position(object().transform_point(at));
    if (auto* effect = spray->get<ParticleEffect>()) effect->started_at_s = -1.0;  // from the start again
    spray->show();
}
