#include "flow/game_fail_script.h"

#include "game/level_control.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GameFailScript);

void GameFailScript::describe(Kind<GameFailScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("RestartButtonClicked", &GameFailScript::RestartButtonClicked);
    kind.op("HomeButtonClicked", &GameFailScript::HomeButtonClicked);
    kind.op("ReplayButtonClicked", &GameFailScript::ReplayButtonClicked);
    kind.field("FailMessage", &GameFailScript::FailMessage);
}

// The dialog starts when it is first shown, which is when the level has just failed.
void GameFailScript::on_start() {
    const LevelControl* level = engine().find_service<LevelControl>();
    if (level && level->fail_reason() != FailReason::none)
        set_field_text(FailMessage, fail_reason_text(level->fail_reason()), field_label(*this, &GameFailScript::FailMessage));
}

void GameFailScript::RestartButtonClicked() {
    engine().set_time_scale(1.0f);
    play_click_sound(engine());
    engine().reload_scene();
}

// Leaving a failed level is one of the places an interstitial may show.
void GameFailScript::HomeButtonClicked() {
    play_click_sound(engine());
    engine().set_time_scale(1.0f);
    engine().store().set_int(keys::kMain, 1);
    show_interstitial_if_ready(engine());
    engine().load_scene(scenes::kMainMenu1);
}
