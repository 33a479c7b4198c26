/*
 * Keeps a running score for one coin: each entry by the player adds to it, writes the total to the
 * text if one is set, and hides the coin. The score is a member of this object, so two coins never
 * add up, and a second pass through the same coin would show 1000.
 */
#include "courses/coin_script.h"

#include <string>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CoinScript);

void CoinScript::describe(Kind<CoinScript>& kind) {
    kind.wants(Callback::trigger);
    kind.field("coinstext", &CoinScript::coinstext);
}

void CoinScript::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() != tags::kPlayer) return;
    coinscore += kPoints;
    if (UiText* text = coinstext.get()) text->text = std::to_string(coinscore);
    else log_missing("CoinScript.coinstext is not set");
    log_debug(std::to_string(coinscore));
    object().hide();
}
