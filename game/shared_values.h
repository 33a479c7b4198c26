#pragma once
// Shared values that one behaviour class reads from another without including it (which would
// tie the class folders into a loop): found by class and name in the kind table. A value that is
// not registered reads as its default after one logged line.
class Engine;

// MainMenuScriptNew.isSoundOn: the player's sound switch.
bool is_sound_on();
// playercontroller.coinscore: the points of the current level.
float level_points();
