#pragma once
// Engine components that game code reads and writes: on-screen interface widgets, world text,
// audio, animation flags, visuals, cameras and effects. They hold plain state; the window draws
// and plays them, the headless runner only keeps them.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/pointer_drag.h"
#include "platform/scene_object.h"

class Engine;

struct Template;

// Where a widget sits on a 1280x720 reference screen, scaled to the window. `anchor` is a point
// of the screen (0,0 top left, 1,1 bottom right); the widget's centre sits `offset` pixels from it.
struct UiRect {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{200.0f, 60.0f};
};

class UiElement : public Component {
public:
    UiRect rect;
    // Higher layers draw above lower ones and take presses first, whatever the scene order. An
    // element left at 0 draws on the layer of its nearest ancestor element that has one, so a
    // dialog set on a layer carries its buttons and texts along.
    int layer = 0;
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // Enabled and on an object shown in the scene.
    bool is_visible() const { return enabled_ && object().is_shown(); }

private:
    bool enabled_ = true;
};

enum class TextAlign { left, centre, right };

class UiText : public UiElement {
public:
    std::string text;
    float font_px = 32.0f;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align = TextAlign::centre;
    Colour backdrop{0.0f};  // drawn just round the letters when its alpha is above 0, for text over the world
};

enum class FillMethod { none, horizontal, vertical, radial };

class UiImage : public UiElement {
public:
    std::string sprite;  // a name the renderer knows ("panel", "star", "lock", "meter", ...); empty = plain colour
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    FillMethod fill_method = FillMethod::none;
    // Above 0, the image stands in the world at its object's position instead of on the screen:
    // this many metres tall, facing the camera, as wide as `rect.size` is in proportion.
    float world_height_m = 0.0f;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);  // kept within 0..1

private:
    float fill_amount_ = 1.0f;
};

class UiSlider : public UiElement, public PointerDrag {
public:
    float value = 0.0f;
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool draggable = false;  // a mouse or finger drags its value; otherwise it only shows one
    bool is_held = false;    // a pointer is dragging it now, so its owner reads the value rather than sets it

    bool takes_drag() const override { return draggable; }
    float grab_margin() const override { return 1.0f; }
    // The value under the pointer, from the left end to the right.
    void drag(Vec2 at, bool) override {
        is_held = true;
        value = min_value + std::clamp((at.x + 1.0f) * 0.5f, 0.0f, 1.0f) * (max_value - min_value);
    }
    void let_go() override { is_held = false; }
};

// A spot on the minimap: the map draws a dot of `colour` at its object's world x, z while the
// object is shown, or, for a mark that shows its heading, the pointer's shape turned by the
// object's yaw: a second vehicle reads as one, in its own colour.
class MapMark : public Component {
public:
    Colour colour{1.0f, 0.8f, 0.1f, 1.0f};
    float size_px = 14.0f;  // reference pixels
    bool shows_heading = false;
};

// A north-up map of the world around `pointer`, drawn in the widget's rect: `lines` (ground
// points, e.g. the road) `line_width_m` wide, every shown MapMark in the scene, and the pointer
// itself as an arrow turned by its yaw. `view_m` metres of the world fit across the rect.
class UiMap : public UiElement {
public:
    std::vector<std::vector<Vec3>> lines;
    float line_width_m = 12.0f;
    Colour line_colour{0.25f, 0.26f, 0.3f, 1.0f};
    Colour background{0.36f, 0.55f, 0.3f, 0.9f};
    Colour pointer_colour{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<> pointer;
    float view_m = 180.0f;
};

// A pressable widget. Press runs `on_press` in order, release runs `on_release`; both are
// checked against their classes' operation tables when bound.
class UiButton : public UiElement {
public:
    std::string label;
    std::string sprite;
    Colour colour{0.15f, 0.55f, 0.95f, 1.0f};
    bool interactable = true;
    std::vector<OpBinding> on_press;
    std::vector<OpBinding> on_release;
    bool is_held = false;  // between press and release, for hold-to-drive buttons
    bool takes_focus_first = false;  // the keyboard focus starts here when its dialog comes up
    bool answers_back = false;  // Escape and the gamepad's B press it while its dialog is in front
    // The one thing to do at a stop along the road: while the bus is driven, Enter presses it
    // wherever the focus is, so a driver need not Tab across the driving controls to reach it.
    bool answers_enter_while_driving = false;
};

// Words standing in the world, drawn over the scene but hidden where a solid collider stands
// between them and the camera.
class Text3D : public Component {
public:
    std::string text;
    float size_m = 1.0f;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool drawn_in_world = true;  // false: kept for a widget on the screen to show instead
    bool one_sided = false;  // painted on a face: seen only from the side its object's +Z points to
};

// A sound the window plays. `clip` names one of the game's synthesised sounds.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    float length_s = 1.0f;  // how long one play of a clip lasts when not looping
    bool play_on_start = false;

    void play();  // from the start
    void stop();
    bool is_playing() const;
    // Bumped by every play(), so the mixer can restart a clip that was played again.
    uint64_t play_count() const { return play_count_; }

private:
    bool playing_ = false;
    double started_at_s_ = 0.0;
    uint64_t play_count_ = 0;
};

// A motion the window plays on the visuals of the animator's own object, at the animator's speed:
// `sway` swings them to and fro about the object's up axis (a flag), `bob` hops each of them in
// turn (a cheering crowd).
enum class AnimationClip { none, sway, bob };

class Animator : public Component {
public:
    bool enabled = true;
    float speed = 1.0f;
    AnimationClip clip = AnimationClip::none;
    float clip_time_s = 0.0f;  // how far the clip has played; the window advances it by frame time x speed
    std::map<std::string, bool, std::less<>> bools;

    void set_bool(std::string_view name, bool value) { bools[std::string(name)] = value; }
    bool get_bool(std::string_view name) const;
};

enum class Shape { box, sphere, cylinder, capsule, cone, plane, wheel, person, tree, road, marking, sign };

// A low-poly visual: a primitive shape in the object's local unit space, scaled by its placement.
class Visual : public Component {
public:
    Shape shape = Shape::box;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Colour colour{0.8f, 0.8f, 0.8f, 1.0f};
    Colour emission{0.0f, 0.0f, 0.0f, 1.0f};  // the material's emission colour
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool casts_shadow = true;

private:
    bool enabled_ = true;
};

// Every visual under `root` (itself included) turns see-through: its colour drawn `tint.a` opaque,
// `mix` of the way from its own colour to the tint's, lit a little from within by the tint so it
// reads in shade too, and casting no shadow. The renderer draws see-through visuals after the
// solid ones, farthest first, without hiding what lies behind them.
void make_see_through(SceneObject& root, Colour tint, float mix);

// The view the renderer draws from: the shown, enabled camera with the highest depth.
class Camera final : public Component {
public:
    static constexpr bool kListedByEngine = true;  // the view's camera is looked for every frame
    float fov_deg = 60.0f;
    float near_m = 0.3f;
    float far_m = 1000.0f;
    int depth = 0;
    bool enabled = true;
};

// The camera the scene is seen through: the shown, enabled camera with the highest depth, the
// first in scene order on a tie; nullptr when the scene has none.
Camera* find_active_camera(const Engine& engine);

class LensFlare : public Component {
public:
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    float brightness = 1.0f;
    bool enabled = true;
};

// An effect that plays once where it was placed (the mine explosion); the renderer animates it by age.
class ParticleEffect : public Component {
public:
    enum class Style { explosion, splash, sparkle };
    Style style = Style::explosion;
    Colour colour{1.0f, 0.6f, 0.1f, 1.0f};
    float duration_s = 1.5f;
    float radius_m = 3.0f;
    double started_at_s = -1.0;  // game clock at its first frame, set by the engine's clock reader
};

class CameraShake : public Component {
public:
    bool enabled = false;
    float amplitude_m = 0.3f;
    float decay_per_s = 1.5f;
    float frequency_hz = 18.0f;
};
