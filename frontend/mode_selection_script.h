#pragma once
// The second route's mode menu. The mode is only recorded under "SelectedMode"; nothing reads it.
#include "platform/behaviour.h"

class ModeSelectionScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "ModeSelectionScript";
    static void describe(Kind<ModeSelectionScript>& kind);
    void FreeModeClicked();       // mode 1
    void TimeTrialModeClicked();  // mode 2
    void ArcadeModeClicked();     // mode 3
    void backbuttonclicked();

private:
    void choose_mode(int mode);
};
