#include "courses/mine_hit_notice.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MineHitNotice);

namespace {
constexpr float kEmpty = 1e-5f;  // a bar this short or shorter has failed the level
}

void MineHitNotice::describe(Kind<MineHitNotice>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("healthbar", &MineHitNotice::healthbar);
    kind.field("Text", &MineHitNotice::Text);
}

void MineHitNotice::on_start() {
    if (const SceneObject* bar = healthbar.get()) health_seen_ = bar->local_scale().x;
    if (UiText* text = Text.get()) text->set_enabled(false);
}

// Counts down in game time, so a pause holds the line up for as long as it lasts.
void MineHitNotice::on_frame() {
    const SceneObject* bar = healthbar.get();
    UiText* text = Text.get();
    if (!bar || !text) return;
    const float health = bar->local_scale().x;
    if (health < health_seen_ && health > kEmpty) {
        text->text = kText;
        shown_left_s_ = kShown_s;
    }
    health_seen_ = health;
    if (shown_left_s_ > 0.0f) shown_left_s_ -= engine().time().dt;
    text->set_enabled(shown_left_s_ > 0.0f && !engine().services().play_over);
}
