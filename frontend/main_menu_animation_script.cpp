/*
 * Cycles pictures with a repeating delayed call rather than a frame callback. Each call hides all
 * four, shows the one `currentImg` names and steps the number on.
 */
#include "frontend/main_menu_animation_script.h"

#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MainMenuAnimationScript);

namespace {
constexpr const char* kFieldNames[] = {"MainMenuAnimationScript.img1", "MainMenuAnimationScript.img2",
                                       "MainMenuAnimationScript.img3", "MainMenuAnimationScript.img4"};
}  // namespace

void MainMenuAnimationScript::describe(Kind<MainMenuAnimationScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("playAnimation", &MainMenuAnimationScript::playAnimation);
}

void MainMenuAnimationScript::on_start() {
    engine().set_time_scale(1.0f);
    currentImg = 1;
    // The first delay is zero, so picture 1 does not wait six seconds; the name is the one
    // registered in `describe`.
    invoke_repeating("playAnimation", 0.0f, kPictureTime_s);
}

void MainMenuAnimationScript::HideAll() {
    for (int i = 0; i < 4; ++i) hide_field(*pictures()[i], kFieldNames[i]);
}

void MainMenuAnimationScript::playAnimation() {
    HideAll();
    if (currentImg >= 1 && currentImg <= 4) show_field(*pictures()[currentImg - 1], kFieldNames[currentImg - 1]);
    // Picture 4 wraps to 1, as does a larger value; a value below 1 shows nothing and counts up.
    currentImg = currentImg >= 4 ? 1 : currentImg + 1;
}
