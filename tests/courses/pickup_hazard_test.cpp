// Coins, mines, water, fail zones, hammers and the points finish line in the real gameplay scene,
// met by the real bus (both its colliders) set down on them by placement.
#include "content/course_ui.h"
#include "courses/coin_script.h"
#include "courses/mine_hit_notice.h"
#include "courses/playercontroller.h"
#include "courses/stunt_final_position.h"
#include "courses/time_lord.h"
#include "game/level_control.h"
#include "tests/courses/course_fixture.h"
#include "platform/physics.h"

namespace {

class PickupHazardTest : public CourseTest {
protected:
    std::string points() { return text_of(course_ui::kCoinsText); }
    // Reads the animator's flag, which changes at once, not how far the animation has got.
    bool coin_pop_up() { return object(course_ui::kCoinsPopUp).get<Animator>()->get_bool(anim_flags::kIsCoin); }
    // The bar's local scale is the health itself: x runs from 1 when full to 0 when empty, while y
    // and z stay at 1.
    Vec3 health() { return object(course_ui::kHealthBar).local_scale(); }
    SceneObject& coin(int number) { return object("Coin " + std::to_string(number)); }
    // Sets the bus down on `thing` for one frame, then takes it away.
    void touch(const SceneObject& thing) {
        put_bus_on(thing);
        until_physics_step();
        park_bus(kParked);
        frame();
    }
    bool fail_dialog() { return object("GameFailDialog").is_shown_self(); }
    bool complete_dialog() { return object("GameCompleteDialog").is_shown_self(); }
};

TEST_F(PickupHazardTest, ACoinCountsOneHundredOneSecondLaterAndOnceForTheWholeBus) {
    build_piece("coins", "count = 1", 30.0f);
    touch(coin(1));  // two frames
    EXPECT_EQ(plays_of(names::kCoinsPick), 1);
    EXPECT_FALSE(coin(1).child(1)->get<Visual>()->is_enabled());
    // Picture and collider go off at the pick-up, a full second before the score changes. The coin
    // object itself has to stay, since its child 0 shows the effect.
    EXPECT_FALSE(coin(1).get<Collider>()->is_enabled());
    EXPECT_TRUE(coin(1).child(0)->is_shown_self()) << "the pick-up effect";
    EXPECT_TRUE(coin_pop_up());
    EXPECT_EQ(playercontroller::coinscore, 0.0f);
    run_s(1.0f - 3.0f * kDt_s);  // 58 frames after the pick-up's
    EXPECT_EQ(playercontroller::coinscore, 0.0f);
    // Passes the 60-frame mark: the score has to change between frame 58 and frame 61 after the
    // pick-up.
    run_s(3.0f * kDt_s);
    EXPECT_EQ(playercontroller::coinscore, 100.0f) << "one coin, though the bus has two colliders";
    EXPECT_EQ(points(), "100");
    EXPECT_TRUE(log.has_debug("100"));
    run_s(1.0f);
    EXPECT_FALSE(coin_pop_up()) << "the pop-up goes back 2 s after the pick-up";
    touch(coin(1));
    // Longer than the one-second delay, so a second pick-up would have reached the score by now.
    run_s(1.5f);
    EXPECT_EQ(playercontroller::coinscore, 100.0f) << "a picked coin is used up";
}

TEST_F(PickupHazardTest, TwoCoinsHalfASecondApartCountAtOneAndOneAndAHalfSeconds) {
    build_piece("coins", "count = 2\nspacing_m = 20.0", 30.0f);
    // Pick-ups on frames P and P + 30 (0.5 s later; both frames step physics). Checked a frame
    // before and a frame after each one-second mark.
    put_bus_on(coin(1));
    until_physics_step();
    park_bus(kParked);
    run_s(0.5f - kDt_s);
    // One plain frame instead of until_physics_step(), which may run several and would upset the
    // half-second gap the checks below count on. The ASSERT after it confirms that this frame did
    // step physics.
    put_bus_on(coin(2));
    const double before_s = engine.time().physics_time;
    frame();
    ASSERT_GT(engine.time().physics_time, before_s) << "frame P + 30 steps physics, as P did";
    park_bus(kParked);
    run_s(0.5f - 2.0f * kDt_s);  // P + 59
    EXPECT_EQ(playercontroller::coinscore, 0.0f);
    run_s(2.0f * kDt_s);         // P + 61
    EXPECT_EQ(playercontroller::coinscore, 100.0f);
    run_s(0.5f - 2.0f * kDt_s);  // P + 89
    EXPECT_EQ(playercontroller::coinscore, 100.0f);
    run_s(2.0f * kDt_s);         // P + 91
    // The second coin runs its own one-second wait. It neither restarts the first coin's wait nor
    // is swallowed by it.
    EXPECT_EQ(playercontroller::coinscore, 200.0f);
    EXPECT_EQ(points(), "200");
}

// A mine is hard to miss: something bright and glowing wider than the lane's half, and a part
// standing up off the road, not only a dark disc.
TEST_F(PickupHazardTest, AMineStandsOutOnTheRoad) {
    build_piece("mine", "", 40.0f);
    float widest_bright_m = 0.0f, tallest_m = 0.0f;
    for (const SceneObject* part : object("Mine").children()) {
        const Visual* look = part->get<Visual>();
        if (!look) continue;
        const float brightness = look->colour.r + look->colour.g + look->colour.b;
        const float glow = look->emission.r + look->emission.g + look->emission.b;
        if (brightness > 1.2f && glow > 0.3f) widest_bright_m = std::max(widest_bright_m, std::max(look->size.x, look->size.z));
        tallest_m = std::max(tallest_m, part->local_position().y + look->size.y * 0.5f);
    }
    EXPECT_GE(widest_bright_m, 2.5f);
    EXPECT_GE(tallest_m, 0.8f);
}

TEST_F(PickupHazardTest, TheSecondMineEmptiesTheHealthBarAndFailsTheLevel) {
    build_piece("mine", "", 40.0f);
    build_piece("mine", "", 80.0f);
    EXPECT_TRUE(object(course_ui::kHealthBarFrame).is_shown_self()) << "a level with mines shows the bar";
    EXPECT_EQ(health(), Vec3(1.0f));
    std::vector<SceneObject*> mines;
    engine.for_each_object([&](SceneObject& o) {
        if (o.tag() == tags::kMine) mines.push_back(&o);
    });
    ASSERT_EQ(mines.size(), 2u);
    // A Ref turns empty when its object is destroyed, while the raw pointers in `mines` would
    // dangle. That makes it possible to ask below whether the first mine is gone.
    const Ref<> first(mines[0]), second(mines[1]);
    // Copied now, because the mine no longer exists when the blast's position is compared with it.
    const Vec3 first_at = mines[0]->position();

    touch(*mines[0]);
    // Each mine takes 0.5 off the bar: 1.0, 0.5, then 0.0, where the level fails.
    EXPECT_EQ(health(), Vec3(0.5f, 1.0f, 1.0f));
    EXPECT_FALSE(first) << "the mine is gone";
    EXPECT_EQ(plays_of(names::kMineSound), 1);
    SceneObject& blast = object("MineExplosion");
    EXPECT_LT(glm::distance(blast.position(), first_at), 1.0f) << "at the bus, which stood on the mine";
    EXPECT_FALSE(level_failing());

    touch(*second.get());
    EXPECT_EQ(health(), Vec3(0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(level_failing());
    EXPECT_FALSE(object("GameButtons").child(0)->is_shown_self()) << "the driving controls go first";
    run_s(2.7f);
    EXPECT_TRUE(fail_dialog());
}

// The first mine leaves the bus going with half its health: a line says so, and what the next one
// does, for a few seconds; the second mine fails the level, and the dialog says why instead.
TEST_F(PickupHazardTest, TheFirstMineSaysTheNextOneEndsTheRunAndTheSecondLeavesItToTheDialog) {
    build_piece("mine", "", 40.0f);
    build_piece("mine", "", 80.0f);
    UiText& notice = *object("MineHitNotice").get<UiText>();
    EXPECT_FALSE(notice.is_enabled()) << "nothing to say before a mine is hit";
    std::vector<Ref<>> mines;
    engine.for_each_object([&](SceneObject& o) {
        if (o.tag() == tags::kMine) mines.emplace_back(&o);
    });
    ASSERT_EQ(mines.size(), 2u);

    touch(*mines[0].get());
    EXPECT_TRUE(notice.is_enabled());
    EXPECT_EQ(notice.text, MineHitNotice::kText);
    run_s(MineHitNotice::kShown_s - 0.2f);
    EXPECT_TRUE(notice.is_enabled()) << "long enough to read while steering";
    run_s(0.4f);
    EXPECT_FALSE(notice.is_enabled());

    touch(*mines[1].get());
    ASSERT_TRUE(level_failing());
    EXPECT_FALSE(notice.is_enabled()) << "the level has failed: no line says to go on";
}

// From 0.8 two mines leave 0.3 and then -0.2, stepping over zero. The level fails when the bar
// lands on empty, not when it is below it, so a change to the mine's damage or the starting scale
// decides whether a level can be failed this way.
TEST_F(PickupHazardTest, AHealthBarThatNeverStepsOntoEmptyNeverFails) {
    build_piece("mine", "", 40.0f);
    build_piece("mine", "", 80.0f);
    object(course_ui::kHealthBar).set_local_scale({0.8f, 1.0f, 1.0f});
    // Collected before any is touched, since touching a mine destroys it and the objects should
    // not change during the walk.
    std::vector<SceneObject*> mines;
    engine.for_each_object([&](SceneObject& o) {
        if (o.tag() == tags::kMine) mines.push_back(&o);
    });
    for (SceneObject* mine : mines) touch(*mine);
    EXPECT_NEAR(health().x, -0.2f, 1e-5f);
    EXPECT_FALSE(level_failing());
}

// One way to leave the course: the piece to build, the object the bus is set down on and the
// reason the player is given. A negative offset lies left of the centre line, as with the barrier
// at -9 m.
struct FailingPlace {
    const char* kind;
    const char* settings;
    // Serves as the test's name too, so it must be unique among the cases and consist of letters,
    // digits or underscores.
    const char* object_name;
    float offset_m;  // right of the centre line
    const char* reason;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already derives from.
class FailingPlaceTest : public PickupHazardTest, public ::testing::WithParamInterface<FailingPlace> {};

TEST_P(FailingPlaceTest, DrivingInFailsTheLevelThroughTheTimedEnding) {
    build_piece(GetParam().kind, GetParam().settings, 60.0f, GetParam().offset_m);
    put_bus_on(object(GetParam().object_name));
    until_physics_step();
    EXPECT_TRUE(level_failing());
    ASSERT_NE(engine.find_service<LevelControl>(), nullptr);
    EXPECT_STREQ(fail_reason_text(engine.find_service<LevelControl>()->fail_reason()), GetParam().reason);
    run_s(2.7f);
    EXPECT_TRUE(fail_dialog());
    EXPECT_FALSE(complete_dialog());
}

// Met again while the failed ending runs, and once more after the fail dialog is up: one ending,
// one fail dialog, and the first reason stays.
TEST_P(FailingPlaceTest, MetAgainAfterTheLevelFailedItStartsNoSecondEnding) {
    build_piece(GetParam().kind, GetParam().settings, 60.0f, GetParam().offset_m);
    SceneObject& place = object(GetParam().object_name);
    controller().fail(FailReason::mine);
    put_bus_on(place);
    until_physics_step();
    park_bus(kParked);
    run_s(2.7f);
    EXPECT_TRUE(fail_dialog());
    EXPECT_EQ(plays_of(names::kLevelFailsound), 1);

    put_bus_on(place);
    until_physics_step();
    EXPECT_FALSE(level_failing()) << "no second \"Level Failed!\" banner";
    park_bus(kParked);
    run_s(3.0f);
    EXPECT_EQ(plays_of(names::kLevelFailsound), 1) << "no second failed ending";
    EXPECT_EQ(controller().fail_reason(), FailReason::mine);
}

INSTANTIATE_TEST_SUITE_P(Places, FailingPlaceTest,
                         ::testing::Values(FailingPlace{"water", "across_m = 20.0", "Water", 20.0f, "The bus drove into the water"},
                                           FailingPlace{"fail_zone", "style = \"drop\"", "Drop", 14.0f, "The bus left the course"},
                                           FailingPlace{"fail_zone", "style = \"barrier\"", "Barrier", -9.0f,
                                                        "The bus left the course"}),
                         [](const auto& info) { return std::string(info.param.object_name); });

// The bus drops in with a splash where it came in, on the surface.
TEST_F(PickupHazardTest, TheBusDrivingIntoTheWaterThrowsUpASplashWhereItCameIn) {
    build_piece("water", "across_m = 20.0\nalong_m = 40.0", 60.0f, 20.0f);
    SceneObject& water = object("Water");
    SceneObject& splash = object("Splash");
    EXPECT_FALSE(splash.is_shown_self()) << "no spray before the bus comes";
    const Vec3 entry = water.transform_point({-6.0f, 0.0f, 10.0f});
    park_bus(entry);
    until_physics_step();
    ASSERT_TRUE(splash.is_shown_self());
    EXPECT_LT(flat_distance(splash.position(), entry), 1.0f);
    EXPECT_LT(std::abs(splash.position().y - water.position().y), 0.5f) << "on the surface";
    EXPECT_EQ(splash.get<ParticleEffect>()->style, ParticleEffect::Style::splash);
}

TEST_F(PickupHazardTest, AHammerHitShakesTheCameraFromTheNextFrameForTwoSeconds) {
    build_piece("hammer", "", 60.0f);
    SceneObject& head = object("HammerHead");
    CameraShake& shake = *object("Main Camera").get<CameraShake>();
    // Held at the bottom of its swing, where it meets the bus.
    object("HammerPivot").get<Behaviour>()->set_enabled(false);
    // The identity rotation, with w first. The swing behaviour was switched off beforehand because
    // it could otherwise turn the pivot again on the next frame.
    object("HammerPivot").set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    frame();
    // Takes x and z from the head itself, which hangs from the pivot, so the bus ends up under it
    // wherever the piece was built.
    park_bus({head.position().x, 0.0f, head.position().z});
    EXPECT_FALSE(shake.enabled);
    // The physics step of the next frame meets the head; its per-frame step starts the shake.
    int frames = 0;
    // The limit of five frames makes a missed hit fail at the ASSERT below instead of looping
    // forever.
    while (!level_failing() && frames < 5) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(level_failing());
    EXPECT_TRUE(shake.enabled);
    park_bus(kParked);
    // Stops two frames short of the 2 s, when the camera must still shake. The three frames after
    // that carry it past the end.
    run_s(2.0f - 2.0f * kDt_s);
    EXPECT_TRUE(shake.enabled);
    run_s(3.0f * kDt_s);
    EXPECT_FALSE(shake.enabled);
    run_s(1.0f);
    EXPECT_TRUE(fail_dialog());
}

// The bus drove under the held head while it was out of the way (its collider off), and away; the
// head is back when the player rewinds: carried back under it along that path, the bus is not hit.
// Met again once the rewind is over, the head fails the level as ever.
TEST_F(PickupHazardTest, ARewindCarriesTheBusBackUnderTheHammerUnhurt) {
    build_piece("rewind", "", 10.0f);
    build_piece("hammer", "", 60.0f);
    object("HammerPivot").get<Behaviour>()->set_enabled(false);
    object("HammerPivot").set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Collider& head = *object("HammerHead").get<Collider>();
    head.set_enabled(false);
    frame();
    const Vec3 under_head = object("HammerHead").position();
    park_bus({under_head.x, 0.0f, under_head.z});
    run_s(0.5f);
    park_bus(kParked);
    run_s(0.5f);
    head.set_enabled(true);
    frame();

    TimeLord& recorder = *engine.find_first<TimeLord>();
    recorder.startReverse();
    bool passed_under = false;
    while (recorder.is_rewinding()) {
        frame();
        passed_under |= flat_distance(bus().position(), under_head) < 1.0f;
    }
    ASSERT_TRUE(passed_under) << "the rewind went back under the head";
    EXPECT_FALSE(level_failing());

    park_bus(kParked);
    run_s(0.2f);
    park_bus({under_head.x, 0.0f, under_head.z});
    run_s(0.2f);
    EXPECT_TRUE(level_failing());
}

struct HammerProbe {
    const char* tag;
    bool fails;
};

class HammerTagTest : public PickupHazardTest, public ::testing::WithParamInterface<HammerProbe> {};

// A body of its own (not the bus) carrying one collider of the given tag meets the held hammer.
TEST_P(HammerTagTest, TheHammerFailsTheLevelOnlyOnThePlayersCollider) {
    build_piece("hammer", "", 60.0f);
    object("HammerPivot").get<Behaviour>()->set_enabled(false);
    object("HammerPivot").set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    frame();
    const Vec3 head = object("HammerHead").position();
    SceneObject& probe = engine.create("probe");
    probe.set_position({head.x, kParked.y, head.z});
    probe.add<RigidBody>().set_kinematic(true);
    SceneObject& part = engine.create("probe part", &probe);
    part.set_tag(GetParam().tag);
    part.add<Collider>().size = {2.5f, 3.0f, 10.0f};
    run_s(0.2f);
    EXPECT_EQ(level_failing(), GetParam().fails) << "tag \"" << GetParam().tag << "\"";
    EXPECT_EQ(object("Main Camera").get<CameraShake>()->enabled, GetParam().fails);
}

INSTANTIATE_TEST_SUITE_P(Tags, HammerTagTest,
                         ::testing::Values(HammerProbe{"Player", true}, HammerProbe{"sitcar", false},
                                           HammerProbe{"TrafficCar", false}, HammerProbe{"", false}),
                         [](const auto& info) { return info.index == 3 ? std::string("untagged") : std::string(info.param.tag); });

struct FinishCase {
    float points;
    bool completes;
};

class FinishLineTest : public PickupHazardTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishLineTest, ChecksThePointsAgainstTheTarget) {
    // The target is static, so it is set here for both cases. 1000 points sit exactly on it and
    // must complete the level, while 900 fall short.
    GameplayScript::CoinsTarget = 1000.0f;
    build_piece("points_finish", "", 100.0f);
    playercontroller::coinscore = GetParam().points;
    SceneObject& message = object(names::kNotEnoughPoints);
    touch(object("FinishLine"));
    run_s(0.1f);
    if (GetParam().completes) {
        EXPECT_TRUE(level_completing());
        EXPECT_TRUE(StuntFinalPosition::isOver);
        // A second entry while the ending is running: it must not restart it, change the reward or
        // turn it into a failure.
        touch(object("FinishLine"));
        run_s(3.0f);
        EXPECT_TRUE(complete_dialog());
        EXPECT_EQ(text_of("RewardText"), format_float(GetParam().points));
        EXPECT_FALSE(fail_dialog()) << "later entries do nothing";
        return;
    }
    EXPECT_TRUE(message.is_shown_self());
    EXPECT_EQ(message.get<UiText>()->text, "You Don't Get Enough Points");
    EXPECT_FALSE(level_failing());
    // Falling short takes two stages: the message stands for about a second, and only when it goes
    // does the timed failure begin.
    run_s(1.0f);
    EXPECT_FALSE(message.is_shown_self());
    EXPECT_TRUE(level_failing());
    run_s(2.7f);
    EXPECT_TRUE(fail_dialog());
}

// The cast drops the fraction, so two cases need different whole numbers of points to get
// different names.
INSTANTIATE_TEST_SUITE_P(Points, FinishLineTest, ::testing::Values(FinishCase{1000.0f, true}, FinishCase{900.0f, false}),
                         [](const auto& info) { return "Points" + std::to_string(int(info.param.points)); });

TEST_F(PickupHazardTest, ASelfScoringCoinShowsFiveHundredAndHides) {
    SceneObject& coin = engine.create("ScoreCoin", &level_root());
    // Thirty metres from the parking spot, so the 3 m trigger box meets the bus only when touch()
    // puts it there.
    coin.set_position(kParked + Vec3(30.0f, 0.0f, 0.0f));
    auto& box = coin.add<Collider>();
    box.is_trigger = true;
    box.size = Vec3(3.0f);
    auto& script = coin.add<CoinScript>();
    script.coinstext = object(course_ui::kCoinsText).get<UiText>();
    // Lets the new script start before the bus arrives.
    frame();
    touch(coin);
    EXPECT_EQ(points(), "500");
    EXPECT_FALSE(coin.is_shown_self());
    // This script writes the points text itself and leaves the shared score alone, unlike the
    // coins built from a level file.
    EXPECT_EQ(playercontroller::coinscore, 0.0f);
}

// Two bonus coins off the racing line, built last to first as a level builds them: each its own
// line on the screen, the first on the road on the upper line, each reading "not yet taken" (never
// a score of 0) until it shows its own 500 once taken, none of it in the level's points.
TEST_F(PickupHazardTest, EachBonusCoinShowsItsOwnFiveHundred) {
    build_piece("bonus_coin", "", 120.0f, -4.0f);
    build_piece("bonus_coin", "", 50.0f, -4.0f);
    std::vector<SceneObject*> coins;  // in road order
    for (SceneObject* child : level_root().children())
        if (child->name() == "BonusCoin") coins.insert(coins.begin(), child);
    ASSERT_EQ(coins.size(), 2u);
    auto line = [&](int k) -> UiText& { return *coins[k]->get<CoinScript>()->coinstext.get(); };
    auto label = [&](int k) { return line(k).object().parent()->child("BonusCoinLabel")->get<UiText>()->text; };
    EXPECT_LT(line(0).rect.offset.y, line(1).rect.offset.y) << "the first coin on the road has the upper line";
    EXPECT_EQ(label(0), "Bonus coin 1") << "numbered in road order, so the two lines never read the same";
    EXPECT_EQ(label(1), "Bonus coin 2");
    EXPECT_EQ(line(0).text, "not yet taken");
    touch(*coins[0]);
    EXPECT_EQ(line(0).text, "500");
    EXPECT_EQ(line(1).text, "not yet taken");
    EXPECT_FALSE(coins[0]->is_shown_self());
    touch(*coins[1]);
    EXPECT_EQ(line(1).text, "500") << "each coin counts its own, not a running total";
    run_s(1.5f);
    EXPECT_EQ(playercontroller::coinscore, 0.0f);
    EXPECT_EQ(points(), "0");
}

TEST_F(PickupHazardTest, TheRewindButtonComesAndGoesWithTheDrivingControlsAndRewindsTheDrivenBus) {
    build_piece("rewind", "", 10.0f);
    SceneObject& button = object("RewindButton");
    EXPECT_FALSE(button.is_shown_self()) << "built after the controls were shown: hidden until the next show";
    controller().ShowGameButtons();
    EXPECT_TRUE(button.is_shown_self());
    const Vec3 recorded_from = bus().position();  // the recorder has followed the bus since it was built
    park_bus({0.0f, 0.0f, 60.0f});
    // Gives the recorder about 30 samples at the new spot on top of the earlier ones at the
    // parking spot. At three samples a frame they play back in some 11 frames, well inside the 0.3
    // s waited after the press.
    run_s(0.5f);
    ASSERT_TRUE(engine.press_button(button));
    EXPECT_TRUE(object("Rewinding").is_shown_self());
    run_s(0.3f);
    EXPECT_LT(glm::distance(bus().position(), recorded_from), 1.0f) << "back where the recording began";
    run_s(1.0f);
    EXPECT_FALSE(object("Rewinding").is_shown_self());
    controller().HideGameButtons();
    EXPECT_FALSE(button.is_shown_self());
}

}  // namespace
