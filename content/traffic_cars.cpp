/*
 * Assembles a driving traffic car from coloured boxes and wheels, then adds the components that
 * move it. build_traffic_car runs the steps in turn (body, model extras, wheels, physics, drive),
 * all on one object whose origin is at ground level. The steps share only that object and the size
 * table behind car_shape, so changing a size shifts the panels, wheels, collider and the extents
 * given to TrafficFollow together. A CarModel value is also an index into both the size table and
 * the name list, which ties their order to the enum.
 */
#include "content/traffic_cars.h"

#include <array>

#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "content/traffic_lanes.h"
#include "game/game_keys.h"
#include "missions/traffic_follow.h"
#include "missions/wheelrotation.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_mover.h"

namespace {
constexpr Colour kGlass{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Colour kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Colour kRim{0.78f, 0.78f, 0.8f, 1.0f};
constexpr Colour kBumper{0.15f, 0.15f, 0.16f, 1.0f};
constexpr Colour kHeadlight{1.0f, 0.95f, 0.75f, 1.0f};
constexpr Colour kTailLight{0.85f, 0.08f, 0.06f, 1.0f};
constexpr Colour kTaxiYellow{0.98f, 0.78f, 0.08f, 1.0f};
constexpr Colour kPoliceWhite{0.93f, 0.94f, 0.96f, 1.0f};
constexpr Colour kPoliceBlue{0.1f, 0.2f, 0.6f, 1.0f};
constexpr Colour kLampRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Colour kLampBlue{0.1f, 0.3f, 1.0f, 1.0f};
constexpr Colour kPaints[] = {
    {0.75f, 0.12f, 0.12f, 1.0f}, {0.15f, 0.3f, 0.7f, 1.0f},  {0.85f, 0.85f, 0.87f, 1.0f}, {0.2f, 0.2f, 0.22f, 1.0f},
    {0.2f, 0.55f, 0.3f, 1.0f},   {0.6f, 0.6f, 0.62f, 1.0f},  {0.9f, 0.45f, 0.1f, 1.0f},   {0.45f, 0.2f, 0.55f, 1.0f},
};
constexpr float kClearance_m = 0.25f;  // the underside of the body and of its collider

const std::array<CarShape, 5>& shapes() {
    // Rows follow the order of CarModel, since car_shape indexes them by the enum's value. A new
    // model needs its row at the same position here and in car_model_names.
    static const std::array<CarShape, 5> kShapes{{
        {{1.8f, 1.45f, 4.4f}, 0.33f},   // sedan
        {{2.0f, 2.2f, 5.0f}, 0.36f},    // van
        {{1.8f, 1.45f, 4.5f}, 0.33f},   // taxi
        {{1.9f, 1.75f, 5.3f}, 0.38f},   // pickup
        {{1.85f, 1.5f, 4.7f}, 0.34f},   // police
    }};
    return kShapes;
}

Colour paint_of(CarModel model, int colour_seed) {
    if (model == CarModel::taxi) return kTaxiYellow;
    if (model == CarModel::police) return kPoliceWhite;
    const int count = static_cast<int>(std::size(kPaints));
    // Adding the count after the first remainder keeps a negative seed in range: with 8 paints, -3
    // stays -3, becomes 5, and picks index 5. A seed of 11 picks index 3.
    return kPaints[((colour_seed % count) + count) % count];
}

void box(Engine& engine, SceneObject& car, const char* name, Vec3 centre, Vec3 size, Colour colour,
         Colour emission = kNoEmission) {
    visual_part(engine, car, name, Shape::box, centre, size, colour, emission);
}

// A lower body, a cabin with glass, bumpers and lamps; the van is one tall box, the pickup has an
// open bed behind a short cab.
void add_body(Engine& engine, SceneObject& car, CarModel model, Colour paint) {
    const Vec3 s = car_shape(model).size_m;
    // Heights stack up from 0.35 m. A sedan's lower body spans 0.35 to 0.95 and its cabin takes
    // the remaining 0.5 m, up to 1.45. For a van the cabin is what stays fixed, at 0.4 m, and the
    // lower body takes the rest, 1.45 m.
    const float lower_h = model == CarModel::van ? s.y - kClearance_m - 0.5f : 0.6f;
    const float lower_mid = kClearance_m + 0.1f + lower_h * 0.5f;
    box(engine, car, "Body", {0.0f, lower_mid, 0.0f}, {s.x, lower_h, s.z}, paint);
    const float cabin_h = s.y - kClearance_m - 0.1f - lower_h;
    const float cabin_y = kClearance_m + 0.1f + lower_h + cabin_h * 0.5f;
    if (model == CarModel::van) {
        box(engine, car, "Cabin", {0.0f, cabin_y, 0.05f}, {s.x - 0.04f, cabin_h, s.z - 0.1f}, paint);
        // The glass is 6 cm wider than the cabin box, so it stands out on both flanks instead of
        // being buried in the paint.
        box(engine, car, "Windows", {0.0f, cabin_y + 0.02f, 0.3f}, {s.x + 0.02f, cabin_h * 0.8f, s.z * 0.55f}, kGlass);
    } else if (model == CarModel::pickup) {
        box(engine, car, "Cabin", {0.0f, cabin_y, 0.55f}, {s.x - 0.1f, cabin_h, 1.7f}, kGlass);
        // Dropping the centre by a quarter of the cabin height stands a half-height wall on the
        // lower body: centre 1.15 and height 0.4 give 0.95 to 1.35.
        box(engine, car, "BedWall", {0.0f, cabin_y - cabin_h * 0.25f, -1.6f}, {s.x, cabin_h * 0.5f, 2.0f}, paint);
    } else {
        box(engine, car, "Cabin", {0.0f, cabin_y, -0.2f}, {s.x - 0.16f, cabin_h, s.z * 0.52f}, kGlass);
        box(engine, car, "Roof", {0.0f, cabin_y + cabin_h * 0.5f, -0.2f}, {s.x - 0.2f, 0.06f, s.z * 0.48f}, paint);
    }
    const float front = s.z * 0.5f;
    box(engine, car, "FrontBumper", {0.0f, kClearance_m + 0.15f, front + 0.05f}, {s.x, 0.22f, 0.12f}, kBumper);
    box(engine, car, "RearBumper", {0.0f, kClearance_m + 0.15f, -front - 0.05f}, {s.x, 0.22f, 0.12f}, kBumper);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (s.x * 0.5f - 0.3f);
        box(engine, car, side < 0 ? "HeadlightL" : "HeadlightR", {x, lower_mid + 0.1f, front + 0.01f},
            {0.35f, 0.16f, 0.05f}, kHeadlight, kHeadlight);
        box(engine, car, side < 0 ? "TailLightL" : "TailLightR", {x, lower_mid + 0.1f, -front - 0.01f},
            {0.3f, 0.16f, 0.05f}, kTailLight, kTailLight);
    }
}

// The taxi's roof sign; the police car's light bar (child "LightBar", a red and a blue lamp,
// blinking) and its door stripe.
void add_model_extras(Engine& engine, SceneObject& car, CarModel model) {
    const Vec3 s = car_shape(model).size_m;
    if (model == CarModel::taxi) {
        box(engine, car, "TaxiSign", {0.0f, s.y + 0.12f, -0.2f}, {0.7f, 0.22f, 0.3f}, kTaxiYellow, {0.4f, 0.3f, 0.0f, 1.0f});
    } else if (model == CarModel::police) {
        SceneObject& bar = engine.create("LightBar", &car);
        // The lamps are children of the bar, so their positions are measured from here, 1.58 m up,
        // and not from the car's origin.
        bar.set_local_position({0.0f, s.y + 0.08f, -0.2f});
        box(engine, bar, "LampRed", {-0.3f, 0.0f, 0.0f}, {0.55f, 0.16f, 0.3f}, kLampRed, kLampRed);
        box(engine, bar, "LampBlue", {0.3f, 0.0f, 0.0f}, {0.55f, 0.16f, 0.3f}, kLampBlue, kLampBlue);
        add_blinking_lamps(engine, bar, {0.3f, 0.2f, 0.0f}, {-0.3f, 0.2f, 0.0f});
        box(engine, car, "Stripe", {0.0f, kClearance_m + 0.55f, 0.0f}, {s.x + 0.02f, 0.2f, s.z * 0.6f}, kPoliceBlue);
    }
}

// A tyre with a bright rim bar across its hub, so the spin shows.
SceneObject& add_wheel(Engine& engine, SceneObject& car, const char* name, Vec3 at, float radius_m) {
    SceneObject& wheel = engine.create(name, &car);
    wheel.set_local_position(at);
    auto& tyre = wheel.add<Visual>();
    tyre.shape = Shape::wheel;
    tyre.size = {0.24f, 2.0f * radius_m, 2.0f * radius_m};
    tyre.colour = kTyre;
    // Both visuals belong to the one wheel object, so they turn together. The bar is 3 cm wider
    // than the tyre and sticks out 1.5 cm on each face, which keeps it visible.
    auto& rim = wheel.add<Visual>();
    rim.shape = Shape::box;
    rim.size = {0.27f, 0.1f, 1.5f * radius_m};
    rim.colour = kRim;
    return wheel;
}

void add_wheels(Engine& engine, SceneObject& car, CarModel model) {
    const CarShape& shape = car_shape(model);
    // Wheel centres sit one radius above the origin, so the tyres just touch the ground. For a
    // sedan x is 0.76, which puts the tyre's outer face at 0.88, 2 cm inside the body's side, and
    // z is 1.35.
    const float x = shape.size_m.x * 0.5f - 0.14f;
    const float z = shape.size_m.z * 0.5f - 0.85f;
    const float r = shape.wheel_radius_m;
    auto& spinner = car.add<wheelrotation>();
    spinner.wheelFR = add_wheel(engine, car, "WheelFR", {x, r, z}, r);
    spinner.wheelFL = add_wheel(engine, car, "WheelFL", {-x, r, z}, r);
    spinner.wheelRR = add_wheel(engine, car, "WheelRR", {x, r, -z}, r);
    spinner.wheelRL = add_wheel(engine, car, "WheelRL", {-x, r, -z}, r);
}

void add_physics(SceneObject& car, CarModel model) {
    const Vec3 s = car_shape(model).size_m;
    auto& body = car.add<RigidBody>();
    body.set_kinematic(true);
    body.use_gravity = false;
    body.mass_kg = 1400.0f;
    auto& collider = car.add<Collider>();
    collider.size = {s.x, s.y - kClearance_m, s.z};
    // The box runs from the clearance height to the model's full height: for a sedan it is 1.2 m
    // tall, centred at 0.85, so it spans 0.25 to 1.45.
    collider.centre = {0.0f, kClearance_m + (s.y - kClearance_m) * 0.5f, 0.0f};
    collider.set_enabled(false);
}

// The car stands `start_m` along its path, facing the point it heads for first.
void add_drive(SceneObject& car, CarModel model, const CarDrive& drive) {
    const PathSpot spot = spot_along(drive.path, drive.start_m);
    car.set_position(spot.point);
    if (!drive.path.empty()) {
        const Vec3 ahead = drive.path[spot.next] - spot.point;
        // When the start falls exactly on a waypoint, the vector to that point is zero and the
        // segment just covered gives the heading instead. Index 0 has no earlier point, so there
        // the zero vector is kept and the next line leaves the rotation alone; normalising it
        // would yield NaN.
        const Vec3 facing = glm::length(ahead) > 1e-3f || spot.next == 0 ? ahead : spot.point - drive.path[spot.next - 1];
        if (glm::length(facing) > 1e-3f) car.set_rotation(look_rotation(glm::normalize(facing)));
    }
    auto& mover = car.add<PathMover>();
    mover.waypoints = drive.path;
    mover.speed_mps = drive.speed_mps;
    mover.loop = drive.loop;
    mover.restart = drive.restart;
    // The car already stands between two waypoints, so the mover gets the index of the one ahead,
    // the same point the facing was worked out from.
    mover.start_at = spot.next;
    auto& follow = car.add<TrafficFollow>();
    // The origin is at the middle of the body, so half the length reaches the nose: 2.2 m for a
    // sedan. The half width is taken 5 cm narrower than the body.
    follow.front_m = car_shape(model).size_m.z * 0.5f;
    follow.half_width_m = car_shape(model).size_m.x * 0.5f - 0.05f;
}
}  // namespace

// The index is not range-checked, so the model must be one of the named enumerators.
const CarShape& car_shape(CarModel model) { return shapes()[static_cast<size_t>(model)]; }

const std::vector<std::string>& car_model_names() {
    static const std::vector<std::string> kNames{"sedan", "van", "taxi", "pickup", "police"};
    return kNames;
}

CarModel car_model_named(const std::string& name) {
    const auto& names = car_model_names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<CarModel>(i);
    // An unknown name is logged and still yields a usable model, so callers need no failure path.
    log_error("traffic cars: no car model \"" + name + "\"; a sedan stands in");
    return CarModel::sedan;
}

SceneObject& build_traffic_car(Engine& engine, SceneObject& parent, std::string name, CarModel model,
                               const CarDrive& drive, int colour_seed) {
    SceneObject& car = engine.create(std::move(name), &parent);
    if (drive.obeys_stop_zones) car.set_tag(tags::kTrafficstop);
    add_body(engine, car, model, paint_of(model, colour_seed));
    add_model_extras(engine, car, model);
    add_wheels(engine, car, model);
    add_physics(car, model);
    add_drive(car, model, drive);
    return car;
}

// Needs a car that has been through add_physics, since the pointer is dereferenced without a
// check.
Collider& car_box_collider(SceneObject& car) { return *car.get<Collider>(); }
