#include "courses/coin_spin.h"

#include <cmath>

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CoinSpin);

void CoinSpin::describe(Kind<CoinSpin>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void CoinSpin::on_start() { rest_rotation_ = object().local_rotation(); }

// Game time, so the coins stand still while the game is paused.
void CoinSpin::on_frame() {
    angle_deg_ = std::fmod(angle_deg_ + speed_deg_per_s * engine().time().dt, 360.0f);
    object().set_local_rotation(glm::angleAxis(glm::radians(angle_deg_), Vec3(0.0f, 1.0f, 0.0f)) * rest_rotation_);
}
