#include "content/garage_showcase.h"

#include <string>

#include "content/buses.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "frontend/bus_rotation.h"
#include "platform/engine.h"

namespace {
constexpr float kTurnsPerSecond = 0.05f;  // one turn every 20 s
constexpr float kFirstView_deg = 150.0f;  // starts showing the front three-quarters to the camera

}  // namespace

SceneObject& build_showcase(Engine& engine, int bus, Vec3 at) {
    SceneObject& root = engine.create("Showcase Bus " + std::to_string(bus));
    root.set_position(at);
    visual_part(engine, root, "Turntable", Shape::cylinder, {0, 0.1f, 0}, {14.0f, 0.2f, 14.0f}, {0.30f, 0.32f, 0.36f, 1.0f});
    // The spinner turns about its local z, so it hangs under a parent that points that axis up;
    // the model undoes the tilt and stands upright.
    SceneObject& tilt = engine.create("Turntable Axis", &root);
    tilt.set_local_position({0, 0.2f, 0});
    tilt.set_local_euler_deg({-90.0f, 0, 0});
    SceneObject& spinner = engine.create("Spinner", &tilt);
    spinner.set_local_euler_deg({0, 0, kFirstView_deg});
    spinner.add<BusRotation>().speed = kTurnsPerSecond;
    SceneObject& model = engine.create("Bus Model", &spinner);
    model.set_local_euler_deg({90.0f, 0, 0});
    build_showcase_bus(engine, &model, bus);
    ui_text(engine, &root, "Bus Name", bus_spec(bus).name, ui_rect(0.5f, 0.0f, 0, 110, 560, 70), 52.0f, palette::kWhite);
    return root;
}

void build_garage_room(Engine& engine, float first_x_m, float last_x_m) {
    const float middle_x_m = (first_x_m + last_x_m) * 0.5f;
    const float span_m = last_x_m - first_x_m + 100.0f;
    SceneObject& room = engine.create("Garage Room");
    visual_part(engine, room, "Floor", Shape::box, {middle_x_m, -0.25f, 0}, {span_m, 0.5f, 40.0f}, {0.55f, 0.57f, 0.6f, 1.0f});
    visual_part(engine, room, "Back Wall", Shape::box, {middle_x_m, 10.0f, 10.0f}, {span_m, 20.0f, 0.5f}, {0.85f, 0.62f, 0.35f, 1.0f});
    visual_part(engine, room, "Floor Stripe", Shape::box, {middle_x_m, 0.01f, -8.5f}, {span_m, 0.02f, 0.4f}, palette::kGold);
}
