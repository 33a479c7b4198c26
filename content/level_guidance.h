#pragma once
// What guides a player through a level: the minimap in the top left corner (the road, the goals'
// marks and the bus as its map pointer), the arrow under the clock that points to the next goal,
// and the hint line that says what to do there.
#include "platform/components.h"
#include "platform/scene_object.h"

struct ObjectiveDialogWidgets;

class Engine;
class LevelChecklistScript;

void build_guidance(Engine& engine, SceneObject& canvas);

// The level's steps under the minimap, ticked off as they are done, and numbered on the objective
// dialog in `dialog_steps`; the script returned also names the step left undone on the fail dialog.
LevelChecklistScript& build_checklist(Engine& engine, SceneObject& canvas, const ObjectiveDialogWidgets& objective);
