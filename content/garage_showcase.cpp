#include "content/garage_showcase.h"

#include <string>

#include "content/ui_kit.h"
#include "frontend/bus_rotation.h"

namespace {
constexpr float kTurnsPerSecond = 0.05f;  // one turn every 20 s

struct ShowcaseLook {
    const char* name;
    Colour body;
    float length_m;
    float height_m;
};

const ShowcaseLook kLooks[] = {
    {"City Hopper", {1.0f, 0.78f, 0.15f, 1.0f}, 10.0f, 3.0f},
    {"Metro Blue", {0.15f, 0.50f, 0.95f, 1.0f}, 11.0f, 3.1f},
    {"Green Line", {0.20f, 0.70f, 0.32f, 1.0f}, 11.5f, 3.1f},
    {"Double Decker", {0.88f, 0.22f, 0.20f, 1.0f}, 10.5f, 4.3f},
    {"Express Coach", {0.55f, 0.35f, 0.85f, 1.0f}, 12.5f, 3.5f},
};

SceneObject& part(Engine& engine, SceneObject& parent, std::string name, Shape shape, Vec3 centre, Vec3 size,
                  Colour colour) {
    SceneObject& piece = engine.create(std::move(name), &parent);
    piece.set_local_position(centre);
    auto& visual = piece.add<Visual>();
    visual.shape = shape;
    visual.size = size;
    visual.colour = colour;
    return piece;
}

// A bus made of boxes and wheels, its nose along +Z, standing on y = 0.
void build_bus_model(Engine& engine, SceneObject& model, const ShowcaseLook& look) {
    constexpr float kWidth_m = 2.5f;
    constexpr float kWheel_m = 1.0f;
    const float body_bottom_m = 0.45f;
    const float body_height_m = look.height_m - body_bottom_m;
    const Colour glass{0.12f, 0.18f, 0.26f, 1.0f};
    part(engine, model, "Body", Shape::box, {0, body_bottom_m + body_height_m * 0.5f, 0},
         {kWidth_m, body_height_m, look.length_m}, look.body);
    // One window band per deck, slightly proud of the sides.
    const int decks = look.height_m > 4.0f ? 2 : 1;
    for (int deck = 0; deck < decks; ++deck) {
        const float y = look.height_m - 0.75f - deck * 1.7f;
        part(engine, model, "Windows", Shape::box, {0, y, -0.3f}, {kWidth_m + 0.04f, 0.85f, look.length_m - 2.0f}, glass);
    }
    part(engine, model, "Windscreen", Shape::box, {0, look.height_m - 1.1f, look.length_m * 0.5f},
         {kWidth_m - 0.3f, 1.4f, 0.06f}, glass);
    part(engine, model, "Bumper", Shape::box, {0, 0.55f, look.length_m * 0.5f + 0.05f}, {kWidth_m, 0.3f, 0.12f},
         {0.2f, 0.2f, 0.22f, 1.0f});
    const float axle_z_m = look.length_m * 0.5f - 1.9f;
    for (float side : {-1.0f, 1.0f})
        for (float z : {axle_z_m, -axle_z_m})
            part(engine, model, "Wheel", Shape::wheel, {side * (kWidth_m * 0.5f - 0.1f), kWheel_m * 0.5f, z},
                 {0.4f, kWheel_m, kWheel_m}, {0.1f, 0.1f, 0.1f, 1.0f});
}
}  // namespace

SceneObject& build_showcase(Engine& engine, int bus, Vec3 at) {
    const ShowcaseLook& look = kLooks[bus - 1];
    SceneObject& root = engine.create("Showcase Bus " + std::to_string(bus));
    root.set_position(at);
    part(engine, root, "Turntable", Shape::cylinder, {0, 0.1f, 0}, {14.0f, 0.2f, 14.0f}, {0.30f, 0.32f, 0.36f, 1.0f});
    // The spinner turns about its local z, so it hangs under a parent that points that axis up;
    // the model undoes the tilt and stands upright.
    SceneObject& tilt = engine.create("Turntable Axis", &root);
    tilt.set_local_position({0, 0.2f, 0});
    tilt.set_local_euler_deg({-90.0f, 0, 0});
    SceneObject& spinner = engine.create("Spinner", &tilt);
    spinner.add<BusRotation>().speed = kTurnsPerSecond;
    SceneObject& model = engine.create("Bus Model", &spinner);
    model.set_local_euler_deg({90.0f, 0, 0});
    build_bus_model(engine, model, look);
    ui_text(engine, &root, "Bus Name", look.name, ui_rect(0.5f, 0.0f, 0, 110, 560, 70), 52.0f, palette::kWhite);
    return root;
}

void build_garage_room(Engine& engine, float first_x_m, float last_x_m) {
    const float middle_x_m = (first_x_m + last_x_m) * 0.5f;
    const float span_m = last_x_m - first_x_m + 40.0f;
    SceneObject& room = engine.create("Garage Room");
    part(engine, room, "Floor", Shape::box, {middle_x_m, -0.25f, 0}, {span_m, 0.5f, 40.0f}, {0.55f, 0.57f, 0.6f, 1.0f});
    part(engine, room, "Back Wall", Shape::box, {middle_x_m, 5.0f, 10.0f}, {span_m, 10.0f, 0.5f}, {0.85f, 0.62f, 0.35f, 1.0f});
    SceneObject& lamps = part(engine, room, "Lamp Strip", Shape::box, {middle_x_m, 8.5f, 9.6f}, {span_m, 0.3f, 0.3f},
                              palette::kWhite);
    lamps.get<Visual>()->emission = {1.0f, 0.95f, 0.8f, 1.0f};
}
