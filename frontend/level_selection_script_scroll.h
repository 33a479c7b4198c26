#pragma once
// The second route's scrolling level list. Its buttons pass the level index and store it plus
// one under "CurrentLevel", then move on to the environment choice.
#include "platform/behaviour.h"

class LevelSelectionScriptScroll final : public Behaviour {
public:
    static constexpr const char* kKindName = "LevelSelectionScriptScroll";
    static void describe(Kind<LevelSelectionScriptScroll>& kind);
    void on_start() override;
    void LevelButtonClicked(int level);
    void BackButtonClicked();
};
