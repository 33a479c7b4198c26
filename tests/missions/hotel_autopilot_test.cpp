// The autopilot through the whole hotel run on the test road, for every bus.
#include "tests/missions/hotel_fixture.h"

#include "platform/autopilot.h"
#include "platform/vehicle_kit.h"

namespace {

class HotelAutopilotTest : public HotelRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(HotelAutopilotTest, TheAutopilotParksHandsOverAndParksAgain) {
    start_run(GetParam());
    SceneObject& cars = object(names::kCars);
    // Moves the whole "Cars" group to 8 m along the road, 0.3 m above it, and the next line clears
    // its rotation.
    cars.set_position(road.point_at(8.0f) + Vec3(0.0f, 0.3f, 0.0f));
    cars.set_rotation(quat_from_euler_deg({0.0f, 0.0f, 0.0f}));
    std::vector<PieceContext::PlacedStep> steps = route_steps;
    // The route must run in road order. The stable sort keeps steps at the same distance in the
    // order they were placed.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.along_m < b.along_m; });
    AutopilotRoute& route = *engine.find_first<AutopilotRoute>();
    route.steps.clear();
    for (const auto& placed : steps) route.steps.push_back(placed.step);
    engine.services().autopilot_on = true;
    float waited_s = 0.0f;
    // Looks once a second and gives up after 150 s, so a stuck bus fails with its step number in
    // the message.
    while (completions() == 0 && waited_s < 150.0f) {
        run_s(1.0f);
        waited_s += 1.0f;

    }
    EXPECT_EQ(completions(), 1) << "step " << bus().get<Autopilot>()->step_index() << " of " << route.steps.size();
    EXPECT_EQ(logged("parking boy is here"), 1);
    EXPECT_EQ(logged("here"), 1);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// Range leaves out its end, so the + 1 brings in the last bus.
INSTANTIATE_TEST_SUITE_P(Buses, HotelAutopilotTest, ::testing::Range(1, kBusCount + 1),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });

}  // namespace
