#include "content/passenger_levels.h"

#include <array>
#include <cmath>
#include <string>

#include "content/level_kit.h"
#include "content/passenger_bays.h"
#include "platform/autopilot.h"
#include "platform/log.h"

namespace {
constexpr float kLaneOffset_m = 3.0f;        // the right-hand lane's middle, from the road's middle
constexpr float kBendApproach_m = 18.0f;     // the autopilot slows for a bend from this far out
constexpr float kTurnRadius_m = 12.0f;       // wider than the longest bus's tightest turn
constexpr float kBendSpeed_kmh = 16.0f;
constexpr float kBayApproachSpeed_kmh = 24.0f;
constexpr float kStopStand_s = 0.5f;         // then it waits for the door button
constexpr float kTerminalStand_s = 30.0f;    // longer than the terminal takes to end the level

// A bay in the right-hand lane, `along_m` metres into stretch `stretch` (from road point
// `stretch` towards the next one).
struct BayOnRoad {
    size_t stretch = 0;
    float along_m = 0.0f;
};

struct PassengerCourse {
    int level_index;
    std::vector<Vec3> road;
    BayOnRoad stop;
    BayOnRoad terminal;  // on the last stretch: the route ends there
    float cruise_kmh;
};

Vec3 at(float x_m, float z_m) { return {x_m, 0.0f, z_m}; }

const std::array<PassengerCourse, 2>& courses() {
    static const std::array<PassengerCourse, 2> kCourses{{
        {0, {at(0, 0), at(0, 90), at(70, 90), at(70, 190)}, {1, 35.0f}, {2, 70.0f}, 36.0f},
        {1,
         {at(0, 0), at(0, 110), at(-90, 110), at(-90, 220), at(60, 220), at(60, 330)},
         {2, 60.0f},
         {4, 70.0f},
         40.0f},
    }};
    return kCourses;
}

const PassengerCourse* find_course(int level_index) {
    for (const PassengerCourse& course : courses())
        if (course.level_index == level_index) return &course;
    return nullptr;
}

Vec3 direction(const PassengerCourse& course, size_t stretch) {
    return glm::normalize(course.road[stretch + 1] - course.road[stretch]);
}
Vec3 right_of(Vec3 along) { return {along.z, 0.0f, -along.x}; }

BaySite site_of(const PassengerCourse& course, const BayOnRoad& bay) {
    const Vec3 along = direction(course, bay.stretch);
    return {course.road[bay.stretch] + along * bay.along_m + right_of(along) * kLaneOffset_m,
            heading_deg(course.road[bay.stretch], course.road[bay.stretch + 1])};
}

// Where the right-hand lanes of the stretches before and after road point `bend` cross.
Vec3 lane_corner(const PassengerCourse& course, size_t bend) {
    const Vec3 sideways = right_of(direction(course, bend - 1)) + right_of(direction(course, bend));
    return course.road[bend] + sideways * kLaneOffset_m;
}

RouteStep pass(Vec3 point, float speed_kmh) {
    RouteStep step;
    step.point = point;
    step.speed_kmh = speed_kmh;
    return step;
}

// Comes to rest in the bay and stands there for `stand_s`, and until `press` has been pressed.
RouteStep stand_in(const BaySite& bay, float stand_s, std::string press) {
    RouteStep step = pass(bay.centre, kBayApproachSpeed_kmh);
    step.stop_s = stand_s;
    step.press = std::move(press);
    return step;
}

// A bend taken as a quarter circle joining the two right-hand lanes: slow down before it, then
// through the arc's start, middle and end.
std::vector<RouteStep> bend_steps(const PassengerCourse& course, size_t bend) {
    const Vec3 corner = lane_corner(course, bend);
    const Vec3 in = direction(course, bend - 1), out = direction(course, bend);
    const Vec3 arc_start = corner - in * kTurnRadius_m, arc_end = corner + out * kTurnRadius_m;
    const Vec3 arc_centre = arc_start + out * kTurnRadius_m;
    const Vec3 arc_middle = arc_centre + glm::normalize(corner - arc_centre) * kTurnRadius_m;
    return {pass(arc_start - in * kBendApproach_m, course.cruise_kmh), pass(arc_start, kBendSpeed_kmh),
            pass(arc_middle, kBendSpeed_kmh), pass(arc_end, kBendSpeed_kmh)};
}

// Along the right-hand lane: slow down before each bend, stop in the stop bay until the door
// button has been pressed, and end standing in the terminal bay.
std::vector<RouteStep> autopilot_steps(const PassengerCourse& course) {
    std::vector<RouteStep> steps;
    for (size_t stretch = 0; stretch + 1 < course.road.size(); ++stretch) {
        if (course.stop.stretch == stretch)
            steps.push_back(stand_in(site_of(course, course.stop), kStopStand_s, kDoorButtonName));
        if (course.terminal.stretch == stretch)
            steps.push_back(stand_in(site_of(course, course.terminal), kTerminalStand_s, ""));
        const size_t bend = stretch + 1;
        if (bend + 1 >= course.road.size()) break;
        for (const RouteStep& step : bend_steps(course, bend)) steps.push_back(step);
    }
    return steps;
}
}  // namespace

bool is_passenger_level(int level_index) { return find_course(level_index) != nullptr; }

const std::vector<Vec3>& passenger_level_route(int level_index) {
    static const std::vector<Vec3> kNoRoad;
    const PassengerCourse* course = find_course(level_index);
    return course ? course->road : kNoRoad;
}

void add_passenger_missions(Engine& engine, SceneObject& level_root, int level_index) {
    const PassengerCourse* course = find_course(level_index);
    if (!course) {
        log_error("passenger levels: level index " + std::to_string(level_index) + " is not a passenger level");
        return;
    }
    FinalPositionScript& terminal = build_terminal_bay(engine, level_root, site_of(*course, course->terminal));
    build_stop_bay(engine, level_root, site_of(*course, course->stop), terminal.object());
    // The route replaces any the level template gave the root: the autopilot follows one per level.
    AutopilotRoute* route = level_root.get<AutopilotRoute>();
    if (!route) route = &level_root.add<AutopilotRoute>();
    route->steps = autopilot_steps(*course);
}
