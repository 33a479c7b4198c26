// The autopilot switched on at any moment of a level finishes it: each case plays a shipped level
// on the autopilot up to a moment, takes over by hand there (the autopilot off, the pedals, the
// walking stick or a button pressed as a player would), then switches the autopilot on again and
// expects the level complete inside its time limit. The moments are the awkward ones: half way
// through a police stop (Stop Car up or pressed, the ticket open, its driver walking, the bus
// driven right up to the car's bumper), on foot at the hotel, a bus driven by hand past the
// first route steps, and one driven past the hotel bay (just, too fast to stop in it, or far)
// that backs up to it rather than turn round into the hotel.
#include <gtest/gtest.h>

#include <functional>

#include "flow/level_table.h"
#include "platform/autopilot.h"
#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"

namespace {

struct Takeover {
    const char* name;
    int level;                  // index
    const char* autopilot_until;  // drives on the autopilot until this object shows; empty: not at all
    float hand_drive_s;         // then this long by hand with `hand` held (pedals or walking stick)
    DriveInput hand;
    const char* hand_press;     // and this button pressed by hand first, if set
};

void PrintTo(const Takeover& takeover, std::ostream* out) { *out << takeover.name; }

class AutopilotTakeover : public Level1Test, public ::testing::WithParamInterface<Takeover> {
protected:
    bool run_until(const std::function<bool()>& done, float max_s) {
        for (float t = 0.0f; t < max_s; t += kDt_s) {
            if (done()) return true;
            step_frames(engine, 1, kDt_s);
        }
        return done();
    }
    void set_autopilot(bool on) { engine.services().autopilot_on = on; }
};

TEST_P(AutopilotTakeover, FinishesTheLevel) {
    const Takeover& takeover = GetParam();
    start_level(takeover.level);
    const float limit_s = level_table()[takeover.level].level_time_s;
    float used_s = 0.0f;
    auto timed = [&](const std::function<bool()>& done, float max_s) {
        const uint64_t before = engine.time().frame;
        const bool reached = run_until(done, max_s);
        used_s += static_cast<float>(engine.time().frame - before) * kDt_s;
        return reached;
    };
    if (*takeover.autopilot_until) {
        set_autopilot(true);
        timed([] { return false; }, 1.0f);  // some levels' routes confirm the objective themselves
        ASSERT_TRUE(timed([&] { return is_shown(takeover.autopilot_until); }, limit_s))
            << takeover.autopilot_until << " never showed on the autopilot";
        set_autopilot(false);
    }
    if (is_shown("OkButton")) confirm_objective();
    if (takeover.hand_press) press(takeover.hand_press);
    engine.services().held_drive = takeover.hand;
    timed([] { return false; }, takeover.hand_drive_s);
    engine.services().held_drive = {};

    set_autopilot(true);
    EXPECT_TRUE(timed([&] { return is_shown("GameCompleteDialog"); }, limit_s - used_s))
        << "taken over after " << used_s << " s; still at step "
        << engine.find_first<Autopilot>()->step_index() << ", errors: " << ::testing::PrintToString(log.errors);
    EXPECT_EQ(stored(keys::kCurrentLevel), takeover.level + 1);
}

constexpr DriveInput kCoast{};
constexpr DriveInput kCreepOn{0.3f, 0.0f, false};
constexpr DriveInput kAhead{0.7f, 0.0f, false};
constexpr DriveInput kWalkAway{0.6f, 0.8f, false};  // the stick: to the right and ahead

const Takeover kTakeovers[] = {
    {"Level7StopCarUpNotPressed", 6, "StopCarButton", 3.0f, kCoast, nullptr},
    {"Level7StopCarPressedByHand", 6, "StopCarButton", 2.0f, kCreepOn, "StopCarButton"},
    {"Level7TicketDriverWalking", 6, "CarDriver", 1.0f, kCoast, nullptr},
    {"Level10TicketOpen", 9, "ChallanDialog", 1.0f, kCoast, nullptr},
    {"Level10CreptUpToTheCarByHand", 9, "StopCarButton", 2.5f, kCreepOn, nullptr},
    {"Level10DrivenNoseToTailWithTheCar", 9, "StopCarButton", 10.0f, kCreepOn, nullptr},
    {"Level5HotelDialogUp", 4, "HotelOkButton", 0.5f, kCoast, nullptr},
    {"Level5DriverOnFootWalkedAway", 4, "Driver", 2.0f, kWalkAway, nullptr},
    {"Level9ValetOnFoot", 8, "Valet", 1.5f, kWalkAway, nullptr},
    {"Level7DrivenByHandFromTheStart", 6, "", 8.0f, kAhead, nullptr},
    {"Level9DrivenByHandFromTheStart", 8, "", 7.0f, kAhead, nullptr},
    {"Level1DrivenByHandPastTheStop", 0, "", 6.0f, kAhead, nullptr},
    {"Level5TakenOverAtSpeedBesideTheHotel", 4, "", 10.0f, kAhead, nullptr},
    {"Level5DrivenByHandPastTheHotel", 4, "", 11.0f, kAhead, nullptr},
    {"Level5DrivenByHandFarPastTheHotel", 4, "", 15.0f, kAhead, nullptr},
    {"Level9TakenOverAtSpeedBesideTheHotel", 8, "", 9.0f, kAhead, nullptr},
    {"Level9DrivenByHandPastTheHotel", 8, "", 12.0f, kAhead, nullptr},
};

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutopilotTakeover, ::testing::ValuesIn(kTakeovers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The bus left off-centre in the hotel bay, on either hotel level: as far across the side line
// away from the hotel door as the bay still takes it, half way, centred, and as far toward the
// hotel: the valet walks on to the bus where it stands, gets in, the autopilot drives it out of
// the bay (past the canopy on the hotel side) and finishes the level.
struct BayOffset {
    int level;  // index
    float toward_hotel_m;
};

void PrintTo(const BayOffset& offset, std::ostream* out) {
    *out << "level index " << offset.level << ", " << offset.toward_hotel_m << " m toward the hotel";
}

class OffCentreHotelBay : public Level1Test, public ::testing::WithParamInterface<BayOffset> {};

TEST_P(OffCentreHotelBay, TheValetStillReachesTheBusAndTheAutopilotDrivesOn) {
    const int level = GetParam().level;
    start_level(level);
    engine.services().autopilot_on = true;
    const float limit_s = level_table()[level].level_time_s;
    float used_s = 0.0f;
    for (; used_s < limit_s && !is_shown("HotelOkButton"); used_s += kDt_s) step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(is_shown("HotelOkButton")) << "the bus never parked at the hotel";
    SceneObject* bus = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!bus && o.is_shown() && o.get<playercontroller>()) bus = &o;
    });
    ASSERT_NE(bus, nullptr);
    const Vec3 side = bus->rotation() * Vec3(1.0f, 0.0f, 0.0f);
    bus->set_position(bus->position() + side * GetParam().toward_hotel_m);
    for (; used_s < limit_s && !is_shown("GameCompleteDialog"); used_s += kDt_s) step_frames(engine, 1, kDt_s);
    EXPECT_TRUE(is_shown("GameCompleteDialog"))
        << "still at step " << engine.find_first<Autopilot>()->step_index() << ", errors: "
        << ::testing::PrintToString(log.errors);
}

const BayOffset kBayOffsets[] = {{8, -1.9f}, {8, -1.0f}, {8, 0.0f}, {8, 1.0f}, {8, 1.9f},
                                 {4, -1.9f}, {4, 0.0f},  {4, 1.0f}, {4, 1.9f}};
INSTANTIATE_TEST_SUITE_P(SideLines, OffCentreHotelBay, ::testing::ValuesIn(kBayOffsets), [](const auto& info) {
    const int cm = static_cast<int>(std::lround(info.param.toward_hotel_m * 100.0f));
    const std::string where = cm < 0 ? "AwayFromTheHotel" + std::to_string(-cm) + "cm"
                              : cm > 0 ? "TowardTheHotel" + std::to_string(cm) + "cm"
                                       : std::string("Centred");
    return "Level" + std::to_string(info.param.level + 1) + where;
});

}  // namespace

namespace {

// Level 10's first corner, the bus left standing on the grass by hand after the police stop: the
// route's next points lie so close beside it that turning for them at full lock would circle them
// for good (the coach did, until the course clock ran out). Each case puts the bus there, switches
// the autopilot on and expects the level complete inside its time limit.
struct GrassSpot {
    const char* name;
    int bus;
    Vec3 at;
    float heading_deg;
};

void PrintTo(const GrassSpot& spot, std::ostream* out) { *out << spot.name; }

class CornerGrassTakeover : public Level1Test, public ::testing::WithParamInterface<GrassSpot> {};

TEST_P(CornerGrassTakeover, DrivesFreeAndFinishesLevel10) {
    constexpr int kLevel10 = 9;
    constexpr float kPastThePoliceStop_m = 176.0f;  // along the first straight, which runs up +z
    const GrassSpot& spot = GetParam();
    start_level(kLevel10, spot.bus);
    run_s(1.5f);  // a player reads the objective, then confirms it
    confirm_objective();
    engine.services().autopilot_on = true;
    const float limit_s = level_table()[kLevel10].level_time_s;
    float used_s = 0.0f;
    SceneObject* bus = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!bus && o.is_shown() && o.get<playercontroller>()) bus = &o;
    });
    ASSERT_NE(bus, nullptr);
    for (; used_s < limit_s && bus->position().z < kPastThePoliceStop_m; used_s += kDt_s) step_frames(engine, 1, kDt_s);
    ASSERT_GE(bus->position().z, kPastThePoliceStop_m) << "the autopilot never got past the police stop";

    engine.services().autopilot_on = false;
    bus->get<VehicleController>()->put_at(spot.at, spot.heading_deg);
    step_frames(engine, 30, kDt_s);
    used_s += 30 * kDt_s;
    engine.services().autopilot_on = true;
    for (; used_s < limit_s && !is_shown("GameCompleteDialog"); used_s += kDt_s) step_frames(engine, 1, kDt_s);
    EXPECT_TRUE(is_shown("GameCompleteDialog"))
        << "after " << used_s << " s still at step " << engine.find_first<Autopilot>()->step_index() << ", the bus at "
        << bus->position().x << ", " << bus->position().z << ", errors: " << ::testing::PrintToString(log.errors);
}

constexpr int kCityBus = 1, kCoach = 4;
const GrassSpot kGrassSpots[] = {
    {"CoachOutsideTheCornerFacingIt", kCoach, {16.4f, 0.4f, 200.5f}, 34.5f},
    {"CityBusOutsideTheCornerFacingIt", kCityBus, {16.4f, 0.4f, 200.5f}, 34.5f},
    {"CoachBesideTheCornerFacingAcross", kCoach, {12.0f, 0.4f, 208.0f}, 80.0f},
};
INSTANTIATE_TEST_SUITE_P(Level10, CornerGrassTakeover, ::testing::ValuesIn(kGrassSpots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
