/*
 * Spins its object by adding speed times the frame time to the z Euler angle; at 90 degrees per
 * second a 0.02 s frame adds 1.8. Once the stored object is gone, frames do nothing.
 */
#include "effects/rotate.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(rotate);

void rotate::describe(Kind<rotate>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void rotate::on_start() { trs = object(); }

void rotate::on_frame() {
    SceneObject* own = trs.object();
    if (!own) return;
    const Vec3 euler = own->euler_deg();
    own->set_euler_deg({euler.x, euler.y, euler.z + speed * engine().time().dt});
}
