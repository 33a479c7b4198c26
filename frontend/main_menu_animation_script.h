#pragma once
// The menu's picture cycler: four pictures, each shown for six seconds in turn, 1, 2, 3, 4, 1, ...
#include <array>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

class MainMenuAnimationScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "MainMenuAnimationScript";
    static constexpr float kPictureTime_s = 6.0f;
    static void describe(Kind<MainMenuAnimationScript>& kind);
    void on_start() override;
    // Repeating delayed call: shows picture `currentImg` alone and moves on to the next one.
    void playAnimation();

    Ref<> img1;
    Ref<> img2;
    Ref<> img3;
    Ref<> img4;
    int currentImg = 1;  // the picture to show next, 1 to 4

private:
    void HideAll();
};
