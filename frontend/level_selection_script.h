#pragma once
// The level list: which of the ten levels are open, the best stars of each, and the choice of the
// level to play, which hands over to the loading screen and the garage. Entry i is level index
// i, whose stars are stored under level number i + 1. The list keeps no state: every start
// rebuilds the display from the store.
#include <vector>

#include "frontend/loading_screen.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_object.h"

class LevelSelectionScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "LevelSelectionScript";
    static constexpr int kButtonChild = 2;     // the child of a level entry that carries its button
    static constexpr int kHiddenOnChoice = 4;  // entries of `buttondisabled` hidden during loading
    static void describe(Kind<LevelSelectionScript>& kind);
    void on_start() override;

    void LevelButtonClicked(int level);  // `level`: the level index 0..9, stored unchanged
    void SelectButtonClicked();
    void BackButtonClicked();

    std::vector<Ref<>> Stars;  // entry i: the star icons of level index i, as its children
    std::vector<Ref<>> buttondisabled;
    Ref<LoadingScreen> loadingscreenscript;
    Ref<> sound;
    Ref<> Locks;        // children 0..9: the lock icons
    Ref<> logo;
    Ref<> mainbtn;
    Ref<> LevelParent;  // children 0..9: the level entries
    // Level indices whose level file cannot be played: their buttons stay disabled, open or not.
    std::vector<int> unplayable_levels;

private:
    // The button of entry `index` under the level list, or nullptr (a holder without one is logged).
    static UiButton* level_button(SceneObject& parent, int index);
    void show_stars(int index, int count);
    void mark_next_level(SceneObject& level_parent, int shown_open);

    std::vector<Ref<>> locks;
    int selectedLevel = 0;
};
