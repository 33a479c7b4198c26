/*
 * Zeroes the static, shared score at scene start, so one level's points do not carry into the
 * next.
 */
#include "vehicle/playercontroller.h"

BUSDRIVE_REGISTER_BEHAVIOUR(playercontroller);

void playercontroller::describe(Kind<playercontroller>& kind) {
    kind.wants(Callback::scene_start);
    kind.shared("coinscore", &coinscore);
}

void playercontroller::on_start() { coinscore = 0.0f; }
