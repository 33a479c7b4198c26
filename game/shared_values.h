#pragma once
// Shared values that one behaviour class reads from another without including it (which would
// tie the class folders into a loop): found by class and name in the kind table. A value that is
// not registered reads as its default after one logged line.
class Engine;

// MainMenuScriptNew.isSoundOn: the player's sound switch.
bool is_sound_on();
// playercontroller.coinscore: the points of the current level.
float level_points();
// MainMenuScriptNew.openLevelList: the next main menu opens straight on the level list.
void open_level_list_on_menu();
// GameplayScript.isGameStarted: the player has confirmed the objective; the level is running.
bool is_game_started();
// GameplayScript.isGameComplete: the level has ended, either way.
bool is_game_complete();
// GameplayScript.CoinsTarget: the points the level asks for.
float points_target();
