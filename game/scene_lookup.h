#pragma once
// Steps on objects that the game finds by name at run time (the sounds, the ending banners, the
// waiting image). A missing object or component logs one line and the step is skipped.
#include <string_view>

#include "platform/components.h"
#include "platform/engine.h"

// The component `T` on the first shown object named `name`, or nullptr after one logged line.
template <class T>
T* named_component(Engine& engine, std::string_view name, std::string_view component_label) {
    SceneObject* holder = engine.find_by_name(name);
    if (!holder) return nullptr;
    T* component = holder->get<T>();
    if (!component)
        log_missing("\"" + std::string(name) + "\" has no " + std::string(component_label));
    return component;
}

void play_named_sound(Engine& engine, std::string_view name);
// The click that nearly every menu and dialog button makes first: "buttonclick", from the start.
void play_click_sound(Engine& engine);
void stop_named_sound(Engine& engine, std::string_view name);
void set_named_text_enabled(Engine& engine, std::string_view name, bool enabled);
// Shows an interstitial advert when one is ready; otherwise nothing happens and nothing waits.
void show_interstitial_if_ready(Engine& engine);
