/*
 * Turns the animator flag set by other code into a visible, rising text. The time shown grows
 * while the flag is on and returns to zero when it goes off, so each showing starts from the
 * resting offset.
 */
#include "courses/pop_up_text.h"

#include <algorithm>

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PopUpText);

void PopUpText::describe(Kind<PopUpText>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void PopUpText::on_start() {
    if (const UiText* text = object().get<UiText>()) rest_offset_ = text->rect.offset;
}

void PopUpText::on_frame() {
    UiText* text = object().get<UiText>();
    const Animator* animator = object().get<Animator>();
    if (!text || !animator) return;
    const bool shown = animator->get_bool(anim_flags::kIsCoin);
    shown_s_ = shown ? shown_s_ + engine().time().dt : 0.0f;
    text->set_enabled(shown);
    // After 0.125 s this is 0.5, a rise of 20 of the default 40 pixels; from 0.25 s on it stays at
    // 1.
    const float risen = std::min(shown_s_ / kRise_s, 1.0f);
    text->rect.offset = rest_offset_ - Vec2(0.0f, rise_px * risen);
}
