/*
 * Hands the engine one named scene whose builder makes the world first and the interface second.
 * World pieces mostly go through a helper that creates an object, places it and attaches its look;
 * pieces given a parent are placed relative to it, so the bus's body, windows and wheels follow
 * its position and turn. The widgets all hang under one panel object. A test registers the scene
 * on its own engine before asking for it by name.
 */
#pragma once
// A small scene that shows every visual shape, a camera, effects and interface widgets, for the
// window's own tests and screenshots. It lives only in the tests, never in the game's content.
#include <string>

#include "platform/components.h"
#include "platform/engine.h"

inline const std::string kWindowDemoScene = "WindowDemo";

namespace window_demo {
// The returned reference lets a caller set what the parameters leave out, as the glass does with
// its emission. With a parent, `at` is an offset in the parent's space.
inline Visual& visual(Engine& engine, const char* name, Shape shape, Vec3 at, Vec3 size, Colour colour, SceneObject* parent = nullptr) {
    SceneObject& object = engine.create(name, parent);
    object.set_local_position(at);
    Visual& v = object.add<Visual>();
    v.shape = shape;
    v.size = size;
    v.colour = colour;
    return v;
}

inline void build_world(Engine& engine) {
    visual(engine, "Ground", Shape::plane, {0, 0, 0}, {400, 1, 400}, {0.46f, 0.72f, 0.36f, 1});
    // The flat pieces step up in height, ground 0, road 0.05, marking 0.11, so they don't share a
    // plane and flicker against each other.
    visual(engine, "Road", Shape::road, {0, 0.05f, 20}, {9, 0.1f, 120}, {0.25f, 0.26f, 0.29f, 1});
    visual(engine, "Bay", Shape::marking, {-2.2f, 0.11f, 8}, {3.2f, 1, 7}, {1, 0.85f, 0.2f, 1});

    SceneObject& bus = engine.create("Bus");
    bus.set_tag("Player");
    bus.set_local_position({-2.2f, 0, 8});
    bus.set_local_euler_deg({0, 12, 0});
    visual(engine, "Body", Shape::box, {0, 1.7f, 0}, {2.5f, 2.6f, 10}, {0.95f, 0.75f, 0.15f, 1}, &bus);
    // At 2.56 wide against the body's 2.5, the windows stand 0.03 proud on each side; at equal
    // width the faces would coincide.
    visual(engine, "Windows", Shape::box, {0, 2.3f, 0.2f}, {2.56f, 0.9f, 8.6f}, {0.2f, 0.3f, 0.45f, 1}, &bus);
    // Two x by two z positions give four wheels, which share one name. Their centre height of 0.55
    // is half of 1.1, so they rest on the ground.
    for (float x : {-1.2f, 1.2f})
        for (float z : {-3.2f, 3.4f}) visual(engine, "Wheel", Shape::wheel, {x, 0.55f, z}, {0.45f, 1.1f, 1.1f}, {0.12f, 0.12f, 0.13f, 1}, &bus);
    SceneObject& lamp = engine.create("Lamp", &bus);
    lamp.set_local_position({0.8f, 1.0f, 5.05f});
    lamp.add<LensFlare>().colour = {1, 0.95f, 0.7f, 1};

    for (int i = 0; i < 8; ++i) {
        // Odd trees go to positive x and even ones to negative, each a metre further out: tree 0
        // stands at x -9, z 6 and tree 7 at x 16, z 69.
        const float side = i % 2 ? 1.0f : -1.0f;
        visual(engine, "Tree", Shape::tree, {side * (9.0f + i), 2.5f, 6.0f + i * 9.0f}, {3, 5, 3}, {0.25f, 0.6f, 0.3f, 1});
    }
    visual(engine, "Walker", Shape::person, {3.5f, 0.9f, 4}, {0.6f, 1.8f, 0.35f}, {0.85f, 0.25f, 0.3f, 1});
    visual(engine, "StopSign", Shape::sign, {5.5f, 1.5f, 10}, {1.4f, 3, 0.15f}, {0.2f, 0.45f, 0.9f, 1});
    visual(engine, "Ball", Shape::sphere, {7, 1, 0}, {2, 2, 2}, {0.9f, 0.3f, 0.6f, 1});
    visual(engine, "Cone", Shape::cone, {-6, 0.6f, 1}, {0.8f, 1.2f, 0.8f}, {1, 0.5f, 0.1f, 1});
    visual(engine, "Drum", Shape::cylinder, {-7.5f, 0.7f, 4}, {1.2f, 1.4f, 1.2f}, {0.3f, 0.5f, 0.8f, 1});
    visual(engine, "Pill", Shape::capsule, {9, 1, 6}, {1, 2, 1}, {0.6f, 0.4f, 0.9f, 1});
    Visual& glass = visual(engine, "Glass", Shape::box, {4, 1, -2}, {2, 2, 0.2f}, {0.5f, 0.8f, 1, 0.4f});
    glass.emission = {0.1f, 0.2f, 0.3f, 1};

    SceneObject& blast = engine.create("Blast");
    blast.set_local_position({6, 1, 14});
    blast.add<ParticleEffect>();
    SceneObject& label = engine.create("Label");
    label.set_local_position({5.5f, 4.0f, 10});
    label.add<Text3D>().text = "Stop";

    SceneObject& camera = engine.create("Camera");
    camera.set_local_position({6, 7, -12});
    // The direction is target minus camera position. The target repeats the bus's x and z, and the
    // second vector repeats the position set above, so moving either means editing this line too.
    camera.set_local_rotation(look_rotation(Vec3(-2.2f, 1, 8) - Vec3(6, 7, -12)));
    camera.add<Camera>();
}

inline void build_interface(Engine& engine) {
    SceneObject& hud = engine.create("Hud");
    auto& panel = hud.add<UiImage>();
    panel.sprite = "panel";
    panel.colour = {0.1f, 0.2f, 0.4f, 0.85f};
    panel.rect = {{0, 0}, {170, 60}, {300, 90}};
    auto& title = engine.create("Title", &hud).add<UiText>();
    title.text = "Level 1";
    title.rect = {{0, 0}, {170, 60}, {280, 80}};
    title.font_px = 44;
    auto& star = engine.create("Star", &hud).add<UiImage>();
    star.sprite = "star";
    star.colour = {1, 0.8f, 0.1f, 1};
    star.rect = {{0.5f, 0}, {0, 60}, {80, 80}};
    auto& timer = engine.create("Timer", &hud).add<UiImage>();
    timer.sprite = "circle";
    timer.fill_method = FillMethod::radial;
    timer.set_fill_amount(0.7f);
    timer.colour = {0.3f, 0.9f, 0.4f, 1};
    // Where the first pair is 1, the far edge, the offset is negative to bring the widget back
    // inside the window.
    timer.rect = {{1, 0}, {-70, 70}, {90, 90}};
    auto& fuel = engine.create("Fuel", &hud).add<UiSlider>();
    fuel.value = 0.6f;
    fuel.rect = {{0.5f, 1}, {0, -40}, {360, 30}};
    for (int i = 0; i < 2; ++i) {
        auto& steer = engine.create(i ? "Right" : "Left", &hud).add<UiButton>();
        steer.sprite = i ? "arrow_right" : "arrow_left";
        // Left lands at 90 and Right at 260; with a width of 150 that leaves 20 between them.
        steer.rect = {{0, 1}, {90.0f + 170.0f * i, -100}, {150, 150}};
    }
    auto& go = engine.create("Go", &hud).add<UiButton>();
    go.label = "Drive";
    go.colour = {0.2f, 0.75f, 0.3f, 1};
    go.rect = {{1, 1}, {-140, -100}, {220, 110}};
    auto& locked = engine.create("Locked", &hud).add<UiButton>();
    locked.label = "Locked";
    locked.interactable = false;
    locked.rect = {{1, 1}, {-140, -230}, {220, 90}};
}
}  // namespace window_demo

// Adds the scene to this engine only, at build index 90.
inline void add_window_demo_scene(Engine& engine) {
    engine.add_scene(kWindowDemoScene, 90, [](Engine& e) {
        window_demo::build_world(e);
        window_demo::build_interface(e);
    });
}
