#pragma once
// The settings panel, the same on the main menu and the pause menu: a hidden dialog over
// everything but the exit prompt, with its behaviour on a shown holder object "Settings".
class Engine;
class SceneObject;
class SettingsPanelScript;

// `opener` is what the panel is opened from; it closes when that goes. Build it after the
// dialogs it must cover.
SettingsPanelScript& build_settings_panel(Engine& engine, SceneObject& opener);
