/*
 * Writes one debug line per collision start, whichever collider was touched, and changes nothing
 * else.
 */
#include "effects/collision_detection.h"

#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CollisionDetection);

void CollisionDetection::describe(Kind<CollisionDetection>& kind) { kind.wants(Callback::collision); }

void CollisionDetection::on_collision_start(Collider& other) { log_debug("Colliding"); }
