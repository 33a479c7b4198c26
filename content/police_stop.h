#pragma once
// The police stop as a piece of a level: one traffic car the bus can flag down, with its trigger
// volume, its parking path (markers on the road leading to the pull-over box behind the car, the
// challan position there and a hint), the car's driver who walks over and boards the bus once the
// ticket is closed, the stop-car button and the ticket dialog.
//
// The car keeps to the kerb, kKerbSide_m right of the middle of the bus's lane, so when it is
// flagged down it stands at the kerb with the pull-over box behind it, a bus length and a half
// long, and the bus drives into the box along the kerb without reversing. In the car's own frame
// (+X to its right, +Z ahead, metres) the bus comes to rest behind the car at kComeUpTo, in the
// middle of its lane, pulls in to the kerb at kPullOver, pulls out past the car and drives on past
// kDriveOn; the car's trigger volume covers all of that, so the car stays halted until the bus
// has passed it.
#include "content/traffic_cars.h"
#include "missions/challan_position_script.h"
#include "missions/passenger_boarding.h"
#include "missions/traffic_stop.h"

namespace police_stop {
inline constexpr float kKerbSide_m = 1.0f;
// The car halts for a bus this far behind it (its trigger volume's reach back along the road).
inline constexpr float kCatchReach_m = 42.0f;
inline constexpr Vec3 kComeUpTo{-kKerbSide_m, 0.0f, -33.0f};
inline constexpr Vec3 kPullOver{0.0f, 0.0f, -19.0f};  // room ahead to pull out round the car
inline constexpr Vec3 kPassOnTheLeft{-3.0f, 0.0f, 2.0f};  // clear of the car's side
inline constexpr Vec3 kDriveOn{-kKerbSide_m, 0.0f, 26.0f};
// Once the driver is aboard: the way out, beside the car's nose in the middle of the other lane,
// far enough out that the arrow points left from the box behind the car.
inline constexpr Vec3 kPullOutGoal{-7.0f, 0.0f, 4.0f};
inline constexpr const char* kPullOutHint = "Pull out left round the parked car";
inline constexpr const char* kStopCarButton = "StopCarButton";
inline constexpr const char* kTicketDialog = "ChallanDialog";
inline constexpr const char* kTicketCloseButton = "TicketCloseButton";
}  // namespace police_stop

struct PoliceStopParts {
    SceneObject* root = nullptr;
    SceneObject* car = nullptr;
    TrafficStop* stop = nullptr;
    ChallanPositionScript* challan = nullptr;
    PassengerBoarding* driver = nullptr;
};

// Builds the stop under `parent`; `next_mission`, when given, is shown once the driver has boarded.
PoliceStopParts build_police_stop(Engine& engine, SceneObject& parent, CarModel model, const CarDrive& drive,
                                  SceneObject* next_mission);
// Where the bus is when it comes up to a flaggable car: behind it in its lane (the police stop's
// car), or passing beside it from the other lane (a car coming the other way).
enum class FlagFrom { behind, other_lane };
// A car the bus can flag down, without the stop's shared parts (button, dialog, driver): its
// TrafficStop, trigger volume and "parking pathParent" with a hidden parking path as child 0.
SceneObject& build_flaggable_car(Engine& engine, SceneObject& parent, std::string name, CarModel model,
                                 const CarDrive& drive, int colour_seed, FlagFrom from = FlagFrom::behind);
