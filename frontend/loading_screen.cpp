/*
 * Two registered operations start one routine with different build indices. It shows the overlay,
 * begins a held load and moves the bar each frame until the load is done.
 */
#include "frontend/loading_screen.h"

#include "game/game_keys.h"
#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LoadingScreen);

void LoadingScreen::describe(Kind<LoadingScreen>& kind) {
    kind.op("loadingscreen", &LoadingScreen::loadingscreen);
    kind.op("loadingscreen1", &LoadingScreen::loadingscreen1);
}

void LoadingScreen::loadingscreen() { start(Loading(scenes::kBusSelectionIndex)); }

void LoadingScreen::loadingscreen1() { start(Loading(scenes::kLevel1Index)); }

void LoadingScreen::set_bar(float value) {
    if (UiSlider* bar = slider.get()) bar->value = value;
}

Routine LoadingScreen::Loading(int build_index) {
    show_field(LoadingScreenObj, "LoadingScreen.LoadingScreenObj");
    // Logs an unset slider once; `set_bar` then skips it quietly and the load still runs.
    check_field(static_cast<bool>(slider), "LoadingScreen.slider");
    async = engine().load_scene_async(build_index);
    // Held before the first wait, so the switch cannot come before the full bar.
    async->allow_activation = false;
    while (!async->is_done()) {
        set_bar(async->progress());
        if (async->progress() == kReadyProgress) {
            set_bar(1.0f);
            async->allow_activation = true;
        }
        co_await wait_frame();
    }
}
