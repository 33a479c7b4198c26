#pragma once
// The level list panel of the main menu, hidden until Play shows it. Its script starts the first
// time it is shown; the caller wires the loading screen, the sound object, the logo and the menu
// buttons into it.
#include "frontend/level_selection_script.h"

class Engine;

LevelSelectionScript& build_level_list_panel(Engine& engine);
