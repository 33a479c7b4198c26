// The passenger levels in the real gameplay scene, without the autopilot: the bus is put into
// each bay by placement, and the level must end through the terminal exactly once, straight to
// the complete dialog.
#include "tests/flow/level1_fixture.h"

#include "content/passenger_bays.h"
#include "platform/physics.h"

namespace {

struct PassengerRun {
    int level_index;
    int bus_number;
};

class PassengerLevelTest : public Level1Test, public ::testing::WithParamInterface<PassengerRun> {
protected:
    SceneObject& driven_bus() { return *object(names::kCars).child(static_cast<size_t>(GetParam().bus_number - 1)); }

    // The bus set down on the bay's spot, as if driven there, then left until the bay parks it.
    void park_in(const SceneObject& bay) {
        SceneObject& bus = driven_bus();
        bus.set_position({bay.position().x, bus.position().y, bay.position().z});
        bus.set_rotation(bay.rotation());
        run_s(1.3f);
    }
    bool is_frozen() { return driven_bus().get<RigidBody>()->is_kinematic(); }
    int completions() const {
        return static_cast<int>(std::count_if(log.debug.begin(), log.debug.end(), [](const std::string& line) {
            return line.rfind("here Web are current level", 0) == 0;
        }));
    }
};

TEST_P(PassengerLevelTest, TheStopThenTheTerminalCompleteTheLevelOnceWithNoAdvert) {
    start_level(GetParam().level_index, GetParam().bus_number);
    engine.scripted_ads()->interstitial_available = true;  // so any advert on the way would show
    confirm_objective();
    run_s(1.0f);

    park_in(object("StopBay"));
    EXPECT_TRUE(is_frozen()) << "every bus of the level, the driven one included, is in the bay's list";
    press(kDoorButtonName);
    run_s(5.0f);
    EXPECT_FALSE(is_shown("StopBay"));
    EXPECT_FALSE(is_frozen());
    ASSERT_TRUE(is_shown("TerminalBay"));
    EXPECT_EQ(completions(), 0);

    park_in(object("TerminalBay"));
    EXPECT_TRUE(is_frozen());
    run_s(8.0f);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(object("GameCompleteDialog").is_shown_self());
    EXPECT_EQ(stored(keys::kCurrentLevel), GetParam().level_index + 1);
    EXPECT_GE(stored(keys::level_stars(GetParam().level_index + 1), 0), 1);

    run_s(3.0f);
    EXPECT_EQ(completions(), 1) << "the terminal ends the level once";
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 0);
    EXPECT_EQ(engine.scripted_ads()->banner_calls, 0);
    EXPECT_FALSE(object(names::kLevelEnd).get<UiText>()->is_enabled()) << "no ending banner";
    EXPECT_FALSE(object(names::kPleaseWait).get<UiImage>()->is_enabled()) << "no waiting image";
}

INSTANTIATE_TEST_SUITE_P(Levels, PassengerLevelTest,
                         ::testing::Values(PassengerRun{0, 1}, PassengerRun{1, 5}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level_index + 1) + "Bus" +
                                    std::to_string(info.param.bus_number);
                         });

}  // namespace
