/*
 * Looks up the first rigid body under the bus on each call, so nothing is remembered between
 * freeze and release.
 */
#include "game/bus_freeze.h"

#include <string>

#include "platform/log.h"
#include "platform/physics.h"

void set_bus_frozen(SceneObject& bus, bool frozen) {
    if (RigidBody* body = bus.get_in_children<RigidBody>()) body->set_kinematic(frozen);
    else if (frozen) log_error("scene content: bus \"" + bus.name() + "\" has no rigid body to freeze; step skipped");
}
