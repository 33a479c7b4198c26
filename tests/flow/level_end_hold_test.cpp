// Once a level has ended, won or lost, the bus brakes to a stop however the player holds the
// pedals, stays there without backing up, and nothing it touches counts any more.
#include <gtest/gtest.h>

#include <string>

#include "flow/gameplay_script.h"
#include "game/road.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"

namespace {
struct Ending {
    const char* name;
    void (GameplayScript::*end)();
};
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class LevelEndHold : public Level1Test, public ::testing::WithParamInterface<Ending> {};

TEST_P(LevelEndHold, StopsTheBusForGoodAndCountsNothingMore) {
    start_level(0);
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    const VehicleController& kit = *bus.get<VehicleController>();
    engine.services().held_drive = {1.0f, 0.0f, false};
    for (int frame = 0; frame < 60 * 20 && kit.speed_kmh() < 35.0f; ++frame) engine.step(kDt_s);
    ASSERT_GT(kit.speed_kmh(), 35.0f);
    // A coin counts a moment after it is touched, so the score the end must keep is that of every
    // coin touched so far (their colliders go off at the touch).
    int touched_coins = 0;
    engine.for_each_object([&](SceneObject& o) {
        const Collider* box = o.tag() == tags::kCoins ? o.get<Collider>() : nullptr;
        if (box && !box->is_enabled()) ++touched_coins;
    });
    const float points = 100.0f * static_cast<float>(touched_coins);

    (controller().*GetParam().end)();
    run_s(4.0f);  // the player still holds the accelerator
    EXPECT_LT(std::abs(kit.speed_kmh()), 0.5f) << "braked to a stop";
    engine.services().held_drive = {-1.0f, 0.0f, false};  // and then the brake, at a standstill
    const Vec3 stopped = bus.position();
    run_s(3.0f);
    EXPECT_LT(flat_distance(stopped, bus.position()), 0.1f) << "no reverse";
    EXPECT_NE(kit.gear(), -1);

    SceneObject* coin = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!coin && o.tag() == tags::kCoins && o.is_shown()) coin = &o;
    });
    ASSERT_NE(coin, nullptr);
    bus.set_position(coin->position());
    run_s(1.0f);
    EXPECT_EQ(playercontroller::coinscore, points) << "a coin touched after the end";
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndHold,
                         ::testing::Values(Ending{"TimedFailure", &GameplayScript::GameFailForAdsCalling},
                                           Ending{"TimedCompletion", &GameplayScript::GameCompleteForAdsCalling},
                                           Ending{"TimeOut", &GameplayScript::ShowGameOver},
                                           Ending{"Completion", &GameplayScript::ShowGameComplete}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });
}  // namespace
