#pragma once
// Steps on objects that the game finds by name at run time (the sounds, the ending banners, the
// waiting image). A missing object or component logs one line and the step is skipped.
#include <string_view>

#include <string>

#include "platform/components.h"

class Engine;

// The first shown object named `name`, or nullptr after one logged line.
SceneObject* named_object(Engine& engine, std::string_view name);
// Logs that the object named `name` lacks its `component_label`.
void log_missing_component(std::string_view name, std::string_view component_label);

// The component `T` on the first shown object named `name`, or nullptr after one logged line.
template <class T>
T* named_component(Engine& engine, std::string_view name, std::string_view component_label) {
    SceneObject* holder = named_object(engine, name);
    if (!holder) return nullptr;
    T* component = holder->get<T>();
    if (!component) log_missing_component(name, component_label);
    return component;
}

void play_named_sound(Engine& engine, std::string_view name);
// The click that nearly every menu and dialog button makes first: "buttonclick", from the start.
void play_click_sound(Engine& engine);
void stop_named_sound(Engine& engine, std::string_view name);
void set_named_text_enabled(Engine& engine, std::string_view name, bool enabled);
// Shows an interstitial advert when one is ready; otherwise nothing happens and nothing waits.
void show_interstitial_if_ready(Engine& engine);
// The result dialogs' Replay button: the click, then the window shows the run just played over
// the dialog (a headless run has nothing to show it on).
void ask_to_watch_last_run(Engine& engine);
