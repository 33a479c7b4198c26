#pragma once
// The complete dialog: shows the best star count stored for the level just completed and offers
// the next level, the main menu or the run just played again. It sits on the dialog itself,
// hidden until completion, so its start runs only after the level controller has stored the new
// "CurrentLevel" and the stars.
// Next never opens a level that cannot be played: it goes to the level list, which shows why.
#include <vector>

#include "game/scene_lookup.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_object.h"

class GameCompleteScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameCompleteScript";
    static void describe(Kind<GameCompleteScript>& kind);
    void on_start() override;

    void NextButtonClicked();
    void HomeButtonClicked();
    void ReplayButtonClicked() { ask_to_watch_last_run(engine()); }

    std::vector<Ref<>> stars;  // three star objects in order, hidden in the scene content
    std::vector<int> unplayable_levels;  // level indices whose files cannot be played
    // Next's button: after the tenth level it leads to the menu and says so (optional).
    Ref<UiButton> NextButton;

    static inline int currentLevel = 0;  // copy of "CurrentLevel"
};
