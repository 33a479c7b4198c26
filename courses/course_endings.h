#pragma once
// How course objects end a level: through the scene's level controller, found when needed. The
// driving buttons go first, so the player cannot drive on through the ending.
class Engine;

// Says why on the fail dialog (unless the level already failed for another reason), then
// HideGameButtons and the timed failed ending.
void fail_level(Engine& engine, const char* reason);
// HideGameButtons, then the timed successful ending.
void complete_level(Engine& engine);
