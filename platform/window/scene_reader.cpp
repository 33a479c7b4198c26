/*
 * Walks the shown objects once and sorts their components into the lists of a SceneFrame, then
 * picks the camera, and last drops the world texts that its eye cannot see. Reading is not free of
 * side effects: it advances clip times and stamps new particle effects in the scene itself.
 * Between reads the reader keeps the last frame number, the last placement version, each object's
 * recent movement and the start of each shake. The order in read() matters, since the old version
 * must be taken before it is overwritten and the texts need the camera.
 */
#include "platform/window/scene_reader.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/window/particles.h"

namespace {

// Packs the index above the generation, so an object that reuses an index under a new generation
// gets a different key. Index 3 with generation 2 gives 0x300000002. The index is widened before
// the shift, or its bits would be lost.
uint64_t key_of(const SceneObject& object) {
    return (uint64_t(object.id().index) << 32) | object.id().generation;
}

// An enabled animator with a clip, played on by this frame's time; null otherwise.
const Animator* playing_clip(const SceneObject& object, float dt_s) {
    Animator* animator = object.get<Animator>();
    if (!animator || !animator->enabled || animator->clip == AnimationClip::none) return nullptr;
    // Writes to the component itself, so the clip's time lives in the scene; a dt_s of zero leaves
    // the pose as it was.
    animator->clip_time_s += dt_s * animator->speed;
    return animator;
}

void read_world_image(const SceneObject& object, const UiImage& image, SceneFrame& frame) {
    const Vec2 rect = glm::abs(image.rect.size);
    // The height is given in metres and the width follows the rectangle's proportions: 200 by 100
    // at 1.5 m high is 3 m wide. A rectangle with no height gives a square.
    const float width_m = rect.y > 0.0f ? image.world_height_m * rect.x / rect.y : image.world_height_m;
    frame.images.push_back({object.position(), image.sprite, {width_m, image.world_height_m}, image.colour});
}

void read_lens_flare(const SceneObject& object, const LensFlare& flare, SceneFrame& frame) {
    // Brightness sets the size of the sprites, not their colour: at 2 the half sizes are 1.1, 4.4
    // and 0.44 m. The widest one is a halo at 30% of the flare's alpha.
    const float brightness = std::max(0.0f, flare.brightness);
    if (brightness <= 0.0f) return;
    const Vec3 at = object.position();
    frame.glows.push_back({at, 0.55f * brightness, flare.colour});
    frame.glows.push_back({at, 2.2f * brightness, Colour(Vec3(flare.colour), 0.3f * flare.colour.a)});
    // A white-hot core, so a lit lamp stands out against a bright sky too.
    frame.glows.push_back({at, 0.22f * brightness, Colour(glm::mix(Vec3(flare.colour), Vec3(1.0f), 0.6f), flare.colour.a)});
}
}  // namespace

glm::mat4 visual_matrix(const SceneObject& object, const Visual& visual) {
    // A point is scaled first, then offset, then placed in the world, so the offset is not
    // stretched by the size.
    return glm::scale(glm::translate(object.world_matrix(), visual.offset), visual.size);
}

// The clips' pace at speed 1: a flag flutters four times a second, a crowd hops three times.
glm::mat4 clip_pose(const Animator& animator, size_t index) {
    const float t = animator.clip_time_s;
    switch (animator.clip) {
        case AnimationClip::sway:
            // Swings 25 degrees to either side about the up axis; the first peak comes at t = 1/16
            // s.
            return glm::rotate(glm::mat4(1.0f), glm::radians(25.0f) * std::sin(kTau * 4.0f * t), kUp);
        case AnimationClip::bob: {
            // Cutting off the negative half of the sine keeps a visual on the ground for half of
            // each cycle. The 1.7 radians per index put the visuals of one object out of step with
            // each other.
            const float hop = std::max(0.0f, std::sin(kTau * 3.0f * t + float(index) * 1.7f));
            return glm::translate(glm::mat4(1.0f), Vec3(0.0f, 0.35f * hop, 0.0f));
        }
        case AnimationClip::none: break;
    }
    return glm::mat4(1.0f);
}

glm::mat4 CameraView::view() const { return glm::lookAtLH(eye, eye + forward, up); }

glm::mat4 CameraView::projection(float aspect) const {
    // Left-handed to match view(), with depth from -1 to 1 as OpenGL clips it. The field of view
    // is the vertical one.
    return glm::perspectiveLH_NO(glm::radians(fov_deg), aspect, near_m, far_m);
}

SceneFrame SceneReader::read(Engine& engine) {
    SceneFrame frame;
    const double now_s = engine.time().game_time;
    // Clips play on by each frame's time once, however often a frame is read.
    const float dt_s = engine.time().frame != last_read_frame_ ? engine.time().dt : 0.0f;
    last_read_frame_ = engine.time().frame;
    // Placements with a version above this one changed since the last read.
    const uint64_t moved_after = placement_version_at_last_read_;
    placement_version_at_last_read_ = SceneObject::latest_placement_version();
    engine.for_each_object([&](SceneObject& object) {
        // Objects skipped here do not have their clip advanced either, so it stands still while
        // they are not shown.
        if (object.components().empty() || !object.is_shown()) return;
        const Animator* clip = playing_clip(object, dt_s);
        // is_moving() comes first so that it runs even when a clip is playing and its record stays
        // up to date.
        const bool moving = is_moving(object, moved_after, engine.time().frame) || clip;
        size_t visual_index = 0;
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (auto* visual = dynamic_cast<Visual*>(c)) {
                if (!visual->is_enabled()) continue;
                // Flat shapes cast no shadow, whatever their casts_shadow says.
                const bool flat = visual->shape == Shape::plane || visual->shape == Shape::marking;
                glm::mat4 model = visual_matrix(object, *visual);
                // The pose goes between the object's matrix and the visual's offset, so a sway
                // turns about the object's origin, not the visual's centre. The index counts only
                // enabled visuals.
                if (clip) model = object.world_matrix() * clip_pose(*clip, visual_index++) *
                                  glm::scale(glm::translate(glm::mat4(1.0f), visual->offset), visual->size);
                frame.items.push_back({model, visual->shape, visual->colour, Vec3(visual->emission),
                                       visual->casts_shadow && !flat, moving});
            } else if (auto* flare = dynamic_cast<LensFlare*>(c)) {
                if (flare->enabled) read_lens_flare(object, *flare, frame);
            } else if (auto* effect = dynamic_cast<ParticleEffect*>(c)) {
                // A negative start means not seen yet; stamping it now makes the effect's age zero
                // on its first read.
                if (effect->started_at_s < 0.0) effect->started_at_s = now_s;
                add_particle_sprites(*effect, object.position(), float(now_s - effect->started_at_s),
                                     object.id().index * 7919u + object.id().generation, frame.glows, frame.smoke);
            } else if (auto* image = dynamic_cast<UiImage*>(c)) {
                if (image->is_enabled() && image->world_height_m > 0.0f) read_world_image(object, *image, frame);
            } else if (auto* text = dynamic_cast<Text3D*>(c)) {
                // A text that is not one-sided gets a zero facing, which the turned-away test lets
                // through.
                if (text->drawn_in_world && !text->text.empty())
                    frame.texts.push_back({object.position(), text->text, text->size_m, text->colour,
                                           text->one_sided ? object.forward() : Vec3(0.0f)});
            }
        }
    });
    frame.camera = active_camera(engine);
    // Without a camera there is no eye to test from, so the texts all stay.
    if (frame.camera) drop_hidden_texts(engine, *frame.camera, frame.texts);
    return frame;
}

// World text is drawn over the scene, so what should hide it is found here: a face turned away
// from the eye, or a solid collider (a building, a bus) between the eye and the words.
void SceneReader::drop_hidden_texts(Engine& engine, const CameraView& camera, std::vector<WorldText>& texts) {
    constexpr float kClearance_m = 0.3f;  // the words' own board may stand this close in front of them
    const PhysicsWorld& physics = engine.physics();
    std::erase_if(texts, [&](const WorldText& text) {
        const Vec3 to_eye = camera.eye - text.position;
        // Negative means the eye is behind the face. A zero facing gives zero and passes.
        if (glm::dot(text.facing, to_eye) < 0.0f) return true;
        const float distance_m = glm::length(to_eye);
        // Keeps words right at the eye, and makes sure the division below is not by zero and the
        // ray's length is positive.
        if (distance_m <= kClearance_m) return false;
        // Casts from the eye towards the words and stops short of them: for a text 10 m away the
        // ray is 9.7 m long, and any hit drops the text.
        return physics.raycast(camera.eye, -to_eye / distance_m, distance_m - kClearance_m).has_value();
    });
}

bool SceneReader::is_moving(const SceneObject& object, uint64_t moved_after, uint64_t frame) {
    const ObjectId id = object.id();
    // Grown before the reference below is taken, since a resize can move the elements.
    if (id.index >= last_moves_.size()) last_moves_.resize(id.index + 1);
    LastMove& last = last_moves_[id.index];
    // The slot belonged to an earlier object with this index; its movement must not carry over to
    // the new one.
    if (last.generation != id.generation) last = {id.generation, 0};
    // A move seen in frame 100 sets 130, so the object counts as moving up to frame 129 and as
    // still from 130, unless it moves again.
    if (object.placement_version() > moved_after) last.moving_until_frame = frame + kStillAfterFrames;
    return last.moving_until_frame > frame;
}

std::optional<CameraView> SceneReader::active_camera(Engine& engine) {
    const Camera* best = find_active_camera(engine);
    if (!best) return std::nullopt;
    const SceneObject& object = best->object();
    const Quat rotation = object.rotation();
    CameraView view;
    // Only the eye is shaken; the direction of view stays steady.
    view.eye = object.position() + shake_offset(engine, object);
    view.forward = glm::normalize(rotation * kForward);
    view.up = glm::normalize(rotation * kUp);
    // These limits keep the projection valid: the angle stays between 0 and 180 degrees, near
    // stays above zero and far beyond near. A near of 0.3 with a far of 0.2 gives a far of 1.3.
    view.fov_deg = std::clamp(best->fov_deg, 5.0f, 170.0f);
    view.near_m = std::max(0.01f, best->near_m);
    view.far_m = std::max(view.near_m + 1.0f, best->far_m);
    return view;
}

// A shake on the camera or its parent jitters the eye, fading from the moment it was switched on.
Vec3 SceneReader::shake_offset(const Engine& engine, const SceneObject& camera_object) {
    const CameraShake* shake = camera_object.get<CameraShake>();
    const SceneObject* holder = &camera_object;
    // An enabled shake on the camera itself wins; the parent is asked only when there is none.
    if ((!shake || !shake->enabled) && camera_object.parent()) {
        holder = camera_object.parent();
        shake = holder->get<CameraShake>();
    }
    const uint64_t key = key_of(*holder);
    if (!shake || !shake->enabled) {
        shake_started_at_s_.erase(key);
        return Vec3(0.0f);
    }
    const double now_s = engine.time().game_time;
    // Stores the time only when the key is new, so later reads get the first one back and t keeps
    // growing.
    const double started_s = shake_started_at_s_.try_emplace(key, now_s).first->second;
    const float t = float(now_s - started_s);
    // With a decay of 2 per second, about 14% of the amplitude is left after one second. A
    // negative decay counts as zero, so a shake cannot grow.
    const float amplitude = shake->amplitude_m * std::exp(-std::max(0.0f, shake->decay_per_s) * t);
    const float phase = kTau * shake->frequency_hz * t;
    // Different rates and starting phases keep the axes from moving together along one line; the
    // forward axis gets half the strength.
    const Vec3 wobble{std::sin(phase), std::sin(phase * 1.37f + 1.9f), std::sin(phase * 0.83f + 4.1f) * 0.5f};
    // The wobble is in the holder's own axes, so it is turned into world space before it is added
    // to the eye.
    return holder->rotation() * (wobble * amplitude);
}
