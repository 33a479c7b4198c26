/*
 * Turns key presses into the pause menu's own button calls, so key and button share one path.
 * on_frame toggles on isGamePaused, while pause_running_level can only pause. Both act only
 * between isGameStarted and isGameComplete.
 */
#include "flow/pause_key_script.h"

#include "flow/gameplay_script.h"
#include "flow/pause_menu_script.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PauseKeyScript);

void PauseKeyScript::describe(Kind<PauseKeyScript>& kind) { kind.wants(Callback::frame); }

namespace {
bool is_level_running() { return GameplayScript::isGameStarted && !GameplayScript::isGameComplete; }
}  // namespace

void PauseKeyScript::on_frame() {
    const PlatformServices& services = engine().services();
    if (!services.key_went_down(Key::pause) && !services.key_went_down(Key::escape)) return;
    if (!is_level_running()) return;
    auto* pause_menu = engine().find_first<PauseMenuScript>();
    if (!pause_menu) return;
    if (PauseMenuScript::isGamePaused) pause_menu->ResumeButtonClicked();
    else pause_menu->PauseButtonClicked();
}

void pause_running_level(Engine& engine) {
    // The paused check makes repeated calls harmless: a second one would replay the click.
    if (!is_level_running() || PauseMenuScript::isGamePaused) return;
    if (auto* pause_menu = engine.find_first_quiet<PauseMenuScript>()) pause_menu->PauseButtonClicked();
}
