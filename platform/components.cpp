/*
 * Holds the component code that needs more than plain state: limits on a fill, sound timing
 * against the engine's clock, the choice of camera and the see-through look for a whole subtree.
 */
#include "platform/components.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

void UiImage::set_fill_amount(float amount) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void AudioSource::play() {
    playing_ = true;
    started_at_s_ = object().engine().time().real_time;
    ++play_count_;
}

void AudioSource::stop() { playing_ = false; }

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    // Measured in unscaled time, so a clip runs out even while the time scale is 0.
    return loop || object().engine().time().real_time - started_at_s_ < length_s;
}

// A flag that was never set reads as false, and asking does not add it.
bool Animator::get_bool(std::string_view name) const {
    auto found = bools.find(name);
    return found != bools.end() && found->second;
}

// From the engine's list of cameras; only a tie at the top, rare, needs the scene's order.
Camera* find_active_camera(const Engine& engine) {
    // Depths 1, 1, 2 set tied and then clear it, so the camera at 2 wins without a second search.
    Camera* best = nullptr;
    bool tied = false;
    for (Camera* camera : engine.listed<Camera>()) {
        if (!camera->enabled || !camera->object().is_shown()) continue;
        if (!best || camera->depth > best->depth) best = camera, tied = false;
        else if (camera->depth == best->depth) tied = true;
    }
    if (!tied) return best;
    best = nullptr;
    for (Camera* camera : engine.find_all<Camera>())
        if (camera->enabled && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

void make_see_through(SceneObject& root, Colour tint, float mix) {
    constexpr float kGlow = 0.5f;  // of the tint, given off whatever light falls on it
    for (const auto& component : root.components()) {
        auto* visual = dynamic_cast<Visual*>(component.get());
        if (!visual) continue;
        // The alpha is the tint's outright; only the colour is mixed, so a second call moves it
        // further towards the tint.
        visual->colour = Colour(glm::mix(Vec3(visual->colour), Vec3(tint), mix), tint.a);
        visual->emission = Colour(Vec3(tint) * kGlow, 1.0f);
        visual->casts_shadow = false;
    }
    for (SceneObject* child : root.children()) make_see_through(*child, tint, mix);
}
