#include "content/buses.h"

#include <array>

#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "game/game_keys.h"
#include "game/selected_bus.h"
#include "platform/autopilot.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/pose_follower.h"
#include "courses/playercontroller.h"
#include "vehicle/bus_driver.h"
#include "vehicle/ghost_bus.h"
#include "vehicle/reverse_indicator.h"
#include "vehicle/road_recovery.h"
#include "vehicle/speed_meter.h"
#include "vehicle/vehicle_manager_script.h"

namespace {
constexpr float kGroundClearance_m = 0.55f;  // underside of the body above the ground, unladen
constexpr float kWheelWidth_m = 0.38f;
constexpr float kFrontOverhang_m = 2.3f;     // front of the body to the front axle
constexpr Colour kGlass{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Colour kBumper{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Colour kHeadlight{1.0f, 0.95f, 0.75f, 1.0f};
constexpr Colour kTailLight{0.85f, 0.08f, 0.06f, 1.0f};

VehicleTuning tuning(float top_speed_kmh, float drive_force_n, float grip, float max_steer_deg, float cornering_g) {
    VehicleTuning t;
    t.cornering_g = cornering_g;
    t.top_speed_kmh = top_speed_kmh;
    t.drive_force_n = drive_force_n;
    t.grip = grip;
    t.max_steer_deg = max_steer_deg;
    return t;
}

// In the garage's order, dearer as they get faster: City bus, the free steady all-rounder; School
// bus: slow, short, nimble; Shuttle: small, light, grippy; Coach: long, heavy and fast; Express:
// quickest and fastest, lighter grip.
const std::array<BusSpec, kBusCount>& specs() {
    static const std::array<BusSpec, kBusCount> kSpecs{{
        {"City", {0.95f, 0.75f, 0.10f, 1.0f}, {0.95f, 0.95f, 0.92f, 1.0f}, {2.55f, 3.1f, 11.0f}, 11000.0f, 5.8f,
         tuning(90.0f, 33000.0f, 1.0f, 34.0f, 0.62f)},
        {"School", {0.98f, 0.62f, 0.05f, 1.0f}, {0.10f, 0.10f, 0.10f, 1.0f}, {2.45f, 3.0f, 10.2f}, 10500.0f, 5.4f,
         tuning(80.0f, 30000.0f, 1.05f, 36.0f, 0.68f)},
        {"Shuttle", {0.20f, 0.65f, 0.35f, 1.0f}, {0.92f, 0.95f, 0.92f, 1.0f}, {2.35f, 2.9f, 9.0f}, 10000.0f, 4.8f,
         tuning(100.0f, 34000.0f, 1.15f, 38.0f, 0.75f)},
        {"Coach", {0.18f, 0.40f, 0.85f, 1.0f}, {0.85f, 0.88f, 0.92f, 1.0f}, {2.55f, 3.5f, 12.6f}, 13500.0f, 6.6f,
         tuning(110.0f, 40000.0f, 0.95f, 30.0f, 0.55f)},
        {"Express", {0.85f, 0.18f, 0.16f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {2.55f, 3.3f, 12.0f}, 12500.0f, 6.2f,
         tuning(120.0f, 46000.0f, 0.9f, 31.0f, 0.58f)},
    }};
    return kSpecs;
}

// A child holding one box visual; offsets are from the bus's ground-level origin.
SceneObject& box_part(Engine& engine, SceneObject& bus, const char* name, Vec3 centre_m, Vec3 size_m, Colour colour,
                      Colour emission = kNoEmission) {
    return visual_part(engine, bus, name, Shape::box, centre_m, size_m, colour, emission);
}

// The low-poly body: box, window strip, windscreen, roof, bumpers and lights, under one child
// that leans on the springs (its origin is the bus's, on the ground).
SceneObject& add_body_visuals(Engine& engine, SceneObject& parent, const BusSpec& model) {
    SceneObject& bodywork = engine.create("Bodywork", &parent);
    const float width = model.size_m.x, height = model.size_m.y, length = model.size_m.z;
    const float body_height = height - kGroundClearance_m - 0.25f;
    const float body_mid = kGroundClearance_m + body_height * 0.5f;
    const float front = length * 0.5f;
    box_part(engine, bodywork, "Body", {0.0f, body_mid, 0.0f}, {width, body_height, length}, model.colour);
    box_part(engine, bodywork, "Windows", {0.0f, height - 1.05f, -0.3f}, {width + 0.04f, 0.95f, length - 1.6f}, kGlass);
    box_part(engine, bodywork, "Windscreen", {0.0f, height - 1.2f, front}, {width - 0.3f, 1.3f, 0.06f}, kGlass);
    box_part(engine, bodywork, "Roof", {0.0f, height - 0.12f, 0.0f}, {width - 0.2f, 0.25f, length - 0.4f}, model.trim);
    box_part(engine, bodywork, "Stripe", {0.0f, kGroundClearance_m + 0.55f, 0.0f}, {width + 0.03f, 0.18f, length + 0.02f},
             model.trim);
    box_part(engine, bodywork, "FrontBumper", {0.0f, kGroundClearance_m + 0.15f, front + 0.1f}, {width, 0.3f, 0.2f}, kBumper);
    box_part(engine, bodywork, "RearBumper", {0.0f, kGroundClearance_m + 0.15f, -front - 0.1f}, {width, 0.3f, 0.2f}, kBumper);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (width * 0.5f - 0.35f);
        box_part(engine, bodywork, side < 0 ? "HeadlightL" : "HeadlightR", {x, kGroundClearance_m + 0.5f, front + 0.02f},
                 {0.4f, 0.22f, 0.06f}, kHeadlight, kHeadlight);
        box_part(engine, bodywork, side < 0 ? "TailLightL" : "TailLightR", {x, kGroundClearance_m + 0.6f, -front - 0.02f},
                 {0.3f, 0.3f, 0.06f}, kTailLight, kTailLight);
    }
    return bodywork;
}

// Front wheels steer, rear wheels drive and carry the hand brake. Listed front-left, front-right,
// rear-left, rear-right: the controller pairs them by axle for its anti-roll bars.
std::vector<VehicleWheel> add_wheels(Engine& engine, SceneObject& bus, const BusSpec& model) {
    const float radius = model.tuning.wheel_radius_m;
    const float x = model.size_m.x * 0.5f - kWheelWidth_m * 0.5f - 0.05f;
    const float front_z = model.size_m.z * 0.5f - kFrontOverhang_m;
    const float rear_z = front_z - model.wheelbase_m;
    struct Corner {
        const char* name;
        Vec3 at;
        bool front;
    };
    const Corner corners[] = {{"WheelFL", {-x, radius, front_z}, true},
                              {"WheelFR", {x, radius, front_z}, true},
                              {"WheelRL", {-x, radius, rear_z}, false},
                              {"WheelRR", {x, radius, rear_z}, false}};
    std::vector<VehicleWheel> wheels;
    for (const Corner& corner : corners) {
        SceneObject& wheel = engine.create(corner.name, &bus);
        wheel.set_local_position(corner.at);
        auto& visual = wheel.add<Visual>();
        visual.shape = Shape::wheel;
        visual.size = {kWheelWidth_m, 2.0f * radius, 2.0f * radius};
        visual.colour = {0.1f, 0.1f, 0.1f, 1.0f};
        wheels.push_back({wheel, corner.front, !corner.front, !corner.front});
    }
    return wheels;
}

// Two solid boxes under the bus's body, told apart by their objects' tags: the shell the bays and
// pickups look for, and the lower box the checkpoints, stops and hotel bays look for. A small
// trigger at the middle of the bus, tagged "challan", is what opens the ticket at a police stop's
// pull-over spot: the bus counts as pulled over once its middle is there.
void add_colliders(Engine& engine, SceneObject& bus, const BusSpec& model) {
    const float body_height = model.size_m.y - kGroundClearance_m;
    SceneObject& shell = engine.create("Shell", &bus);
    shell.set_tag("Player");
    auto& shell_box = shell.add<Collider>();
    shell_box.size = {model.size_m.x, body_height, model.size_m.z};
    shell_box.centre = {0.0f, kGroundClearance_m + body_height * 0.5f, 0.0f};
    shell_box.friction = 0.3f;
    SceneObject& seat_box = engine.create("SitCar", &bus);
    seat_box.set_tag("sitcar");
    auto& lower = seat_box.add<Collider>();
    lower.size = {model.size_m.x - 0.1f, body_height * 0.5f, model.size_m.z - 0.1f};
    lower.centre = {0.0f, kGroundClearance_m + body_height * 0.25f, 0.0f};
    lower.friction = 0.3f;
    SceneObject& middle = engine.create("Challan", &bus);
    middle.set_tag(tags::kChallan);
    auto& probe = middle.add<Collider>();
    probe.is_trigger = true;
    probe.size = {1.0f, 1.5f, 2.0f};
    probe.centre = {0.0f, 1.2f, 0.0f};
}
}  // namespace

const std::vector<int>& bus_prices() {
    static const std::vector<int> kPrices = {1000, 2000, 3500, 5000};  // two to ten videos of 500 each
    return kPrices;
}

const BusSpec& bus_spec(int bus_number) {
    return specs()[selected_bus_index(bus_number, kBusCount, "bus_spec")];
}

SceneObject& build_showcase_bus(Engine& engine, SceneObject* parent, int bus_number) {
    const BusSpec& model = bus_spec(bus_number);
    SceneObject& bus = engine.create("Bus " + std::to_string(bus_number), parent);
    add_body_visuals(engine, bus, model);
    add_wheels(engine, bus, model);
    return bus;
}

SceneObject& build_ghost_buses(Engine& engine) {
    // Sky blue and lit from within, half see-through: the bus's shape, plainly no bus, and still
    // seen against the road from above.
    constexpr Colour kGhostTint{0.35f, 0.8f, 1.0f, 0.5f};
    constexpr float kTintMix = 0.8f;
    constexpr Colour kGhostMark{0.55f, 0.85f, 1.0f, 0.85f};
    SceneObject& ghosts = engine.create("Ghost");
    ghosts.add<GhostBus>();
    for (int number = 1; number <= kBusCount; ++number) {
        const BusSpec& model = bus_spec(number);
        SceneObject& ghost = engine.create("Ghost Bus " + std::to_string(number), &ghosts);
        add_body_visuals(engine, ghost, model);
        add_wheels(engine, ghost, model);
        make_see_through(ghost, kGhostTint, kTintMix);
        ghost.add<PoseFollower>();
        auto& mark = ghost.add<MapMark>();
        mark.colour = kGhostMark;
        mark.size_px = 13.0f;
        mark.shows_heading = true;
        ghost.hide();
    }
    return ghosts;
}

SceneObject& build_placed_bus(Engine& engine, SceneObject* parent, std::string name, int bus_number) {
    SceneObject& bus = engine.create(std::move(name), parent);
    add_colliders(engine, bus, bus_spec(bus_number));
    auto& body = bus.add<RigidBody>();
    body.set_kinematic(true);
    body.use_gravity = false;
    return bus;
}

SceneObject& build_driveable_bus(Engine& engine, SceneObject* parent, int bus_number) {
    const BusSpec& model = bus_spec(bus_number);
    SceneObject& bus = engine.create("Bus " + std::to_string(bus_number), parent);
    SceneObject& bodywork = add_body_visuals(engine, bus, model);
    add_colliders(engine, bus, model);
    auto& body = bus.add<RigidBody>();
    body.mass_kg = model.mass_kg;
    body.centre_of_mass = {0.0f, 1.0f, 0.0f};  // low: engine, chassis and floor carry most of the mass
    body.linear_damping = 0.0f;                // the controller applies air drag and rolling resistance
    body.angular_damping = 0.1f;
    SceneObject& seat = engine.create("DriverSeat", &bus);
    // The cockpit view looks from here: at the driver's side, just ahead of the windscreen, so
    // the view is the road ahead and not the inside of the body.
    seat.set_local_position({-0.6f, model.size_m.y - 0.9f, model.size_m.z * 0.5f + 0.35f});
    bus.add<BusDriver>();  // the controller's input source, from its scene start
    auto& controller = bus.add<VehicleController>();
    controller.tuning = model.tuning;
    controller.wheels = add_wheels(engine, bus, model);
    controller.rider_seat = seat;
    controller.bodywork = bodywork;
    controller.rider_exit_local = {-model.size_m.x * 0.5f - 1.0f, 0.0f, model.size_m.z * 0.5f - 1.5f};
    // The siren switch shows and hides the lamps only: the bar keeps blinking them all along.
    const PoliceLightBar light_bar =
        build_police_light_bar(engine, bodywork, {0.0f, model.size_m.y + 0.09f, model.size_m.z * 0.5f - 2.0f}, 1.5f);
    controller.police_lamps = *light_bar.lamps;
    bus.add<Autopilot>();
    bus.add<RoadRecovery>();
    bus.add<playercontroller>();
    return bus;
}

SceneObject& build_bus_container(Engine& engine) {
    SceneObject& cars = engine.create(names::kCars);
    auto& manager = cars.add<VehicleManagerScript>();
    for (int number = 1; number <= kBusCount; ++number) {
        SceneObject& bus = build_driveable_bus(engine, &cars, number);
        bus.hide();
        manager.Cars.push_back(bus);
    }
    return cars;
}

// The needle turns by its local rotation about the screen's axis (SpeedMeter sets it). Bottom left,
// beside the steering buttons: in the middle it covered the bus's tail in the top view.
constexpr float kGaugeX_px = 430.0f;
SceneObject& build_speed_gauge(Engine& engine, SceneObject* canvas) {
    SceneObject& gauge = ui_panel(engine, canvas, "SpeedGauge", ui_rect(0.0f, 1.0f, kGaugeX_px, -95.0f, 170.0f, 170.0f),
                                  palette::kWhite, "meter");
    auto& meter = gauge.add<SpeedMeter>();
    UiImage& needle = ui_image(engine, &gauge, "Needle", "needle", ui_rect(0.0f, 1.0f, kGaugeX_px, -95.0f, 12.0f, 70.0f),
                               palette::kStop);
    meter.needle = needle.object();
    UiText& readout = ui_text(engine, &gauge, "SpeedText", "0", ui_rect(0.0f, 1.0f, kGaugeX_px, -55.0f, 120.0f, 40.0f), 30.0f);
    meter.busSpeedText = readout.object();
    meter.unitText = &ui_text(engine, &gauge, "SpeedUnit", "km/h", ui_rect(0.0f, 1.0f, kGaugeX_px, -30.0f, 120.0f, 24.0f), 18.0f);
    UiText& reverse = ui_text(engine, &gauge, "ReverseSign", "R", ui_rect(0.0f, 1.0f, kGaugeX_px + 52.0f, -62.0f, 40.0f, 40.0f), 30.0f,
                              palette::kStop);
    reverse.object().hide();
    gauge.add<ReverseIndicator>().Indicator = reverse.object();
    return gauge;
}
