/*
 * Acts on scene objects found by name, and passes a few requests to the engine's services. The
 * sound and text helpers go through named_component, which has already logged when it returns
 * null, so they simply skip the step.
 */
#include "game/scene_lookup.h"

#include "game/game_keys.h"
#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/engine.h"

SceneObject* named_object(Engine& engine, std::string_view name) { return engine.find_by_name(name); }

void log_missing_component(std::string_view name, std::string_view component_label) {
    log_missing("\"" + std::string(name) + "\" has no " + std::string(component_label));
}

void play_named_sound(Engine& engine, std::string_view name) {
    // The template type selects the component; the label only words the log line.
    if (auto* source = named_component<AudioSource>(engine, name, "audio source")) source->play();
}

void play_click_sound(Engine& engine) { play_named_sound(engine, names::kButtonClick); }

void stop_named_sound(Engine& engine, std::string_view name) {
    if (auto* source = named_component<AudioSource>(engine, name, "audio source")) source->stop();
}

void set_named_text_enabled(Engine& engine, std::string_view name, bool enabled) {
    if (auto* text = named_component<UiText>(engine, name, "text")) text->set_enabled(enabled);
}

void show_interstitial_if_ready(Engine& engine) {
    AdService& ads = engine.ads();
    if (ads.is_interstitial_available()) ads.show_interstitial();
}

void ask_to_watch_last_run(Engine& engine) {
    play_click_sound(engine);
    // Only raises a flag; no playback starts in this call.
    engine.services().watch_last_run = true;
}
