#include "frontend/main_menu_animation_script.h"

#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MainMenuAnimationScript);

namespace {
constexpr Ref<> MainMenuAnimationScript::*kPictures[] = {&MainMenuAnimationScript::img1, &MainMenuAnimationScript::img2,
                                                        &MainMenuAnimationScript::img3, &MainMenuAnimationScript::img4};
}  // namespace

void MainMenuAnimationScript::describe(Kind<MainMenuAnimationScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("playAnimation", &MainMenuAnimationScript::playAnimation);
    kind.field("img1", &MainMenuAnimationScript::img1);
    kind.field("img2", &MainMenuAnimationScript::img2);
    kind.field("img3", &MainMenuAnimationScript::img3);
    kind.field("img4", &MainMenuAnimationScript::img4);
    kind.field("currentImg", &MainMenuAnimationScript::currentImg);
}

void MainMenuAnimationScript::on_start() {
    engine().set_time_scale(1.0f);
    currentImg = 1;
    invoke_repeating("playAnimation", 0.0f, kPictureTime_s);
}

void MainMenuAnimationScript::HideAll() {
    for (auto picture : kPictures) hide_field(this->*picture, field_label(*this, picture));
}

void MainMenuAnimationScript::playAnimation() {
    HideAll();
    if (currentImg >= 1 && currentImg <= 4) {
        auto picture = kPictures[currentImg - 1];
        show_field(this->*picture, field_label(*this, picture));
    }
    currentImg = currentImg >= 4 ? 1 : currentImg + 1;
}
