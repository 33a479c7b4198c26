#include "content/police_stop.h"

#include "content/police_stop_ui.h"
#include "content/shape_kit.h"
#include "game/game_keys.h"
#include "game/guide_target.h"
#include "game/road.h"
#include "missions/enable_traffic_colliders.h"
#include "missions/pull_out_goal.h"
#include "platform/engine.h"
#include "platform/path_mover.h"

namespace {
using namespace police_stop;

// In the car's frame: from beside the car's nose, where the bus passes it, back past where the
// bus comes up behind it.
constexpr float kVolumeAhead_m = 4.0f;
constexpr Vec3 kVolumeCentre{-0.5f, 1.75f, 0.5f * (kVolumeAhead_m - kCatchReach_m)};
constexpr Vec3 kVolumeSize{7.0f, 3.5f, kVolumeAhead_m + kCatchReach_m};
// Over the other lane beside the car, the length of a bus either way: the bus passing by is in it.
constexpr Vec3 kOtherLaneCentre{-2.0f * Road::kLaneOffset_m, 1.75f, 0.0f};
constexpr Vec3 kOtherLaneSize{5.0f, 3.5f, 18.0f};
// The bus's middle anywhere in the box's middle part, so a bus pulled up close behind the car counts.
constexpr Vec3 kChallanSize{3.0f, 3.0f, 14.0f};
constexpr Vec3 kCarDoor{1.2f, 0.0f, 0.3f};      // the kerb side
constexpr Vec3 kBusDoor{1.9f, 0.0f, -14.5f};     // beside the front door of the bus in the box
constexpr Vec2 kBayLines{4.0f, 19.0f};
// From the middle of the lane in to the kerb, ending where the box begins.
constexpr Vec3 kChevrons[] = {{-1.0f, 0.0f, -42.5f}, {-0.75f, 0.0f, -39.0f}, {-0.5f, 0.0f, -35.5f}, {-0.25f, 0.0f, -32.0f}};
constexpr float kPaintHeight_m = 0.1f;
constexpr float kWalkSpeed_mps = 2.2f;  // brisk: the bus waits for him
constexpr Colour kMarkerPaint{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Colour kMarkerGlow{0.55f, 0.4f, 0.0f, 1.0f};
constexpr Colour kDriverShirt{0.3f, 0.3f, 0.35f, 1.0f};
constexpr Colour kCarGoal{0.3f, 0.55f, 1.0f, 1.0f};
constexpr Colour kPullOverGoal{1.0f, 0.82f, 0.1f, 1.0f};

void paint(Engine& engine, SceneObject& parent, const char* name, Vec3 at, Vec3 size, float yaw_deg = 0.0f) {
    SceneObject& strip = visual_part(engine, parent, name, Shape::marking, at + Vec3(0.0f, kPaintHeight_m, 0.0f), size,
                                     kMarkerPaint, kMarkerGlow);
    strip.set_local_euler_deg({0.0f, yaw_deg, 0.0f});
    strip.get<Visual>()->casts_shadow = false;
}

// Chevrons from the lane in to the kerb behind the car, the pull-over box's outline and an arrow
// over it.
void build_path_markers(Engine& engine, SceneObject& path) {
    for (size_t i = 0; i < std::size(kChevrons); ++i) {
        // The last chevron has no successor, so it aims at the pull-over spot itself.
        const Vec3 next = i + 1 < std::size(kChevrons) ? kChevrons[i + 1] : kPullOver;
        // Heading 0 faces +Z, hence x before z in atan2. The first chevron steps 0.7 m sideways
        // and 2.3 m ahead, which gives about 17 degrees.
        const float yaw = glm::degrees(std::atan2(next.x - kChevrons[i].x, next.z - kChevrons[i].z));
        // The arms lean towards each other: the left one sits at x = -0.5 turned by +40 degrees,
        // which brings its front end to about x = -0.02, and the right one mirrors it. The tips so
        // meet on the middle line and the chevron points along its heading.
        for (float arm : {-1.0f, 1.0f}) {
            SceneObject& chevron = engine.create("Chevron", &path);
            chevron.set_local_position(kChevrons[i]);
            chevron.set_local_euler_deg({0.0f, yaw, 0.0f});
            paint(engine, chevron, "ChevronArm", {arm * 0.5f, 0.0f, -0.4f}, {0.32f, 1.0f, 1.5f}, -arm * 40.0f);
        }
    }
    const float half_x = kBayLines.x * 0.5f, half_z = kBayLines.y * 0.5f;
    paint(engine, path, "BayLine", kPullOver + Vec3(-half_x, 0, 0), {0.18f, 1.0f, kBayLines.y});
    paint(engine, path, "BayLine", kPullOver + Vec3(half_x, 0, 0), {0.18f, 1.0f, kBayLines.y});
    paint(engine, path, "BayLine", kPullOver + Vec3(0, 0, -half_z), {kBayLines.x, 1.0f, 0.18f});
    paint(engine, path, "BayLine", kPullOver + Vec3(0, 0, half_z), {kBayLines.x, 1.0f, 0.18f});
    SceneObject& arrow = visual_part(engine, path, "arrow", Shape::cone, kPullOver + Vec3(0.0f, 6.5f, 0.0f),
                                     {1.4f, 2.0f, 1.4f}, kMarkerPaint, kMarkerGlow);
    // Turned over so that the cone's tip points down at the bay.
    arrow.set_local_euler_deg({180.0f, 0.0f, 0.0f});
}

SceneObject& marker(Engine& engine, SceneObject& parent, const char* name, Vec3 at) {
    SceneObject& spot = engine.create(name, &parent);
    spot.set_local_position(at);
    return spot;
}

// A goal of the guide arrow and the minimap: `hint` on the way, `action_hint` while `button` is up.
void mark_goal(SceneObject& object, Colour colour, const char* hint, const char* button, const char* action_hint) {
    // The colour tells the two goals apart on the minimap: blue for the car, yellow for the
    // pull-over spot.
    object.add<MapMark>().colour = colour;
    auto& goal = object.add<GuideTarget>();
    goal.far_hint = hint;
    goal.action_button = button;
    goal.action_hint = action_hint;
}

// The way out round the car, hidden until its driver is aboard. No collider: a volume on the car
// would widen the car's body for everything that looks for cars ahead.
SceneObject& build_pull_out_goal(Engine& engine, SceneObject& car) {
    SceneObject& goal = marker(engine, car, "PullOutGoal", kPullOutGoal);
    goal.add<GuideTarget>().far_hint = kPullOutHint;
    goal.add<PullOutGoal>();
    goal.hide();
    return goal;
}

// "PULL OVER" standing over the pull-over spot, shown with the path.
SceneObject& build_pull_over_sign(Engine& engine, SceneObject& path) {
    SceneObject& sign = marker(engine, path, "PullOverSign", kPullOver + Vec3(0.0f, 4.5f, 0.0f));
    auto& text = sign.add<Text3D>();
    text.text = "PULL OVER";
    text.size_m = 1.2f;
    text.colour = kMarkerPaint;
    return sign;
}


// The driver: hidden with the animator off until the ticket is closed, then walks to the bus, the
// guide's goal while walking.
PassengerBoarding& build_driver(Engine& engine, SceneObject& root, SceneObject& car_door, SceneObject& bus_door) {
    SceneObject& driver = engine.create("CarDriver", &root);
    driver.set_tag(tags::kPassengers);
    visual_part(engine, driver, "Person", Shape::person, {0.0f, 0.875f, 0.0f}, {0.75f, 1.75f, 0.5f}, kDriverShirt);
    auto& mover = driver.add<PathMover>();
    mover.speed_mps = kWalkSpeed_mps;
    mover.set_enabled(false);
    auto& animator = driver.add<Animator>();
    animator.enabled = false;
    // While the driver walks over, the hint line says why the bus waits.
    auto& goal = driver.add<GuideTarget>();
    goal.busy = true;
    goal.busy_hint = "The driver is getting on the bus: wait for them";
    auto& boarding = driver.add<PassengerBoarding>();
    boarding.from = car_door;
    boarding.to = bus_door;
    driver.hide();
    return boarding;
}
}  // namespace

SceneObject& build_flaggable_car(Engine& engine, SceneObject& parent, std::string name, CarModel model,
                                 const CarDrive& drive, int colour_seed, FlagFrom from) {
    SceneObject& car = build_traffic_car(engine, parent, std::move(name), model, drive, colour_seed);
    auto& volume = car.add<Collider>();
    volume.is_trigger = true;
    volume.centre = from == FlagFrom::behind ? kVolumeCentre : kOtherLaneCentre;
    volume.size = from == FlagFrom::behind ? kVolumeSize : kOtherLaneSize;
    auto& stop = car.add<TrafficStop>();
    stop.car = car;
    SceneObject& path_parent = engine.create(child_names::kParkingPathParent, &car);
    SceneObject& path = engine.create("ParkingPath", &path_parent);
    build_path_markers(engine, path);
    path.hide();
    stop.parkingpath = path;
    return car;
}

PoliceStopParts build_police_stop(Engine& engine, SceneObject& parent, CarModel model, const CarDrive& drive,
                                  SceneObject* next_mission) {
    PoliceStopParts parts;
    parts.root = &engine.create("PoliceStop", &parent);
    parts.car = &build_flaggable_car(engine, *parts.root, "FlaggedCar", model, drive, 1);
    parts.stop = parts.car->get<TrafficStop>();
    SceneObject& path = *parts.stop->parkingpath.get();

    SceneObject& spot = marker(engine, path, "ChallanPosition", kPullOver + Vec3(0.0f, kChallanSize.y * 0.5f, 0.0f));
    auto& spot_volume = spot.add<Collider>();
    spot_volume.is_trigger = true;
    spot_volume.size = kChallanSize;
    parts.challan = &spot.add<ChallanPositionScript>();
    parts.challan->parkingpath = path;
    parts.challan->challanobjectivetext = build_pull_over_sign(engine, path);
    mark_goal(spot, kPullOverGoal, "Follow the markers and pull in behind the car", police_stop::kTicketCloseButton,
              "Read the ticket, then close it");
    auto* pull_over = spot.get<GuideTarget>();
    pull_over->ahead_hint = "Pull over: drive on into the yellow box";
    pull_over->behind_hint = "Pull over: back up into the yellow box";
    parts.challan->challandialouge = build_ticket_dialog(engine, *parts.root, *parts.challan);

    SceneObject& car_door = marker(engine, *parts.car, "CarDoor", kCarDoor);
    SceneObject& bus_door = marker(engine, path, "BusDoor", kBusDoor);
    parts.driver = &build_driver(engine, *parts.root, car_door, bus_door);
    SceneObject& car_goal = engine.create("CarGoal", parts.car);
    mark_goal(car_goal, kCarGoal, "Catch up with the car ahead", police_stop::kStopCarButton,
              "Press Stop Car (Enter) to flag it down");
    auto* car_target = car_goal.get<GuideTarget>();
    car_target->yields_to = spot;
    // Beside the car or past it (a bus that left the car after flagging it), the car is not ahead.
    car_target->ahead_hint = "Catch up with the car ahead";
    car_target->near_hint = "Pull in behind the car";
    parts.driver->carGoal = car_goal;
    parts.stop->driver = parts.driver;
    parts.driver->pullOutGoal = build_pull_out_goal(engine, *parts.car);
    if (next_mission) parts.driver->nextMission = *next_mission;
    parts.challan->passengercharacter = parts.driver->object();

    parts.stop->stopcarbuttonimage = &build_stop_car_button(engine, *parts.root, *parts.stop, police_stop::kStopCarButton);
    parts.stop->stopcarButton = parts.root->child(police_stop::kStopCarButton);
    auto& colliders = parts.root->add<EnableTrafficColliders>();
    colliders.trafficCars.emplace_back(&car_box_collider(*parts.car));
    return parts;
}
