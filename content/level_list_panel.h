#pragma once
// The level list panel of the main menu, hidden until Play shows it. Its script starts the first
// time it is shown; the caller wires the loading screen, the sound object, the logo and the menu
// buttons into it.
#include "platform/engine.h"
#include "frontend/level_selection_script.h"

LevelSelectionScript& build_level_list_panel(Engine& engine);
