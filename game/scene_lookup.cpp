#include "game/scene_lookup.h"

#include "game/game_keys.h"
#include "platform/ads.h"

void play_named_sound(std::string_view name) {
    if (auto* source = named_component<AudioSource>(name, "audio source")) source->play();
}

void play_click_sound() { play_named_sound(names::kButtonClick); }

void stop_named_sound(std::string_view name) {
    if (auto* source = named_component<AudioSource>(name, "audio source")) source->stop();
}

void set_named_text_enabled(std::string_view name, bool enabled) {
    if (auto* text = named_component<UiText>(name, "text")) text->set_enabled(enabled);
}

void show_interstitial_if_ready() {
    AdService& ads = engine().ads();
    if (ads.is_interstitial_available()) ads.show_interstitial();
}
