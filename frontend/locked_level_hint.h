#pragma once
// Tells a player who presses a locked level what opens it: the level list's padlocks are buttons
// bound to `LockPressed` with the level index, and the hint line says which level to finish
// first for a few seconds.
#include <string>

#include "platform/behaviour.h"
#include "platform/components.h"

class LockedLevelHint final : public Behaviour {
public:
    static constexpr const char* kKindName = "LockedLevelHint";
    static constexpr float kShown_s = 2.5f;
    static void describe(Kind<LockedLevelHint>& kind);
    void on_frame() override;

    void LockPressed(int level);  // the level index 0..9 of the locked entry
    // `level`: the locked entry's index; `open_levels`: "totalLevels", the levels open for play.
    static std::string hint_for(int level, int open_levels);

    Ref<UiText> HintText;  // hidden until a lock is pressed

private:
    float shown_for_s_ = 0.0f;
};
