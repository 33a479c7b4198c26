#pragma once
// What a challenge course shows on the gameplay screen and hears: the points readout, the coin and
// checkpoint pop-ups, the health bar (hidden until a level lays mines), the "NotEnoughPoints"
// message of the points finish line, the pick-up and mine sounds and the mine explosion. Every
// bus's playercontroller is wired to them, so whichever bus is driven keeps the score.
#include "platform/engine.h"

namespace course_ui {
inline constexpr const char* kCoinsText = "CoinsText";
inline constexpr const char* kCoinsPopUp = "CoinsPopUpText";
inline constexpr const char* kCheckPointPopUp = "CheckPointPopUpText";
inline constexpr const char* kHealthBarFrame = "HealthBarFrame";
inline constexpr const char* kHealthBar = "healthbar";
}  // namespace course_ui

void build_course_ui(Engine& engine, SceneObject& canvas, SceneObject& cars);

// The mine explosion: an object with a one-off explosion effect.
Template mine_explosion_template();
