#pragma once
// What the game tells the engine before its first scene: which store keys are rewritten every
// frame, so the store writes them behind instead of committing each one.
class SettingsStore;

void mark_per_frame_keys(SettingsStore& store);
