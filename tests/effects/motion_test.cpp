// Swinging and spinning props, the spinning button, the star reset, the slowed animation, slow
// motion, the ball buttons, the path reveal and the collision log.
#include <gtest/gtest.h>

#include "effects/ball_move_script.h"
#include "effects/button_rotate.h"
#include "effects/collision_detection.h"
#include "effects/rotate.h"
#include "effects/rotating_panel.h"
#include "effects/slowmotiontest.h"
#include "effects/starcolor.h"
#include "effects/test_script.h"
#include "effects/testanimator.h"
#include "platform/components.h"
#include "tests/support/test_support.h"

namespace {

// At the 20 degrees a second used below, one frame turns a panel by 0.2 degrees.
constexpr float kDt = 0.01f;

// Steps whole frames of kDt until the game clock reaches `at_s`.
void advance_to(Engine& engine, float at_s) {
    while (engine.time().game_time < double(at_s) - 1e-4) step_frames(engine, 1, kDt);
}

// The panel's local yaw, read back into -180..180.
float yaw_deg(const SceneObject& object) {
    // Euler angles can read back as 0..360, so a swing to -10 may appear as 350; subtracting 360
    // makes it comparable with the expected yaw.
    const float y = object.local_euler_deg().y;
    return y > 180.0f ? y - 360.0f : y;
}

// The yaw changes by direction * 20 degrees a second, stays within the angle limit, and turns back
// when the direction flips at each whole second.
TEST(RotatingPanel, SwingsInsideItsRangeAndReversesEverySecond) {
    struct Case {
        float direction;
        float angle;
        float start_deg;
        std::vector<std::pair<float, float>> yaw_at;  // (seconds, expected yaw)
    };
    // In the third case 40 degrees a second would reach 40 after one second, but the limit holds
    // it at 30. After the flip, a quarter second takes off 10, leaving 20. The last case starts at
    // 40, falls to 20 and is back at 30 by 1.5 s.
    const Case cases[] = {
        {0.0f, 90.0f, 30.0f, {{0.5f, 30.0f}, {1.5f, 30.0f}, {3.0f, 30.0f}}},       // never moves
        {1.0f, 90.0f, 0.0f, {{0.5f, 10.0f}, {1.0f, 20.0f}, {1.5f, 10.0f}, {2.0f, 0.0f}, {2.5f, 10.0f}}},
        {2.0f, 30.0f, 0.0f, {{0.5f, 20.0f}, {1.0f, 30.0f}, {1.25f, 20.0f}}},         // held at its end
        {-1.0f, 90.0f, 40.0f, {{0.5f, 30.0f}, {1.5f, 30.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", angle " << c.angle);
        Engine engine;
        SceneObject& arm = engine.create("Arm");
        arm.set_local_euler_deg({0, c.start_deg, 0});
        auto& panel = arm.add<RotatingPanel>();
        panel.direction = c.direction;
        panel.angle = c.angle;
        // The times count from the engine's start, and the same arm carries on from one sample to
        // the next, so they must be in rising order.
        for (const auto& [at_s, expected_deg] : c.yaw_at) {
            advance_to(engine, at_s);
            // Within a few frames of 0.2 degrees: a second's flip lands on a frame.
            EXPECT_NEAR(yaw_deg(arm), expected_deg, 1.0f) << "at " << at_s << " s";
        }
    }
}

TEST(RotatingPanel, ItsDirectionFlipsEachSecondFromOneSecondOn) {
    Engine engine;
    auto& panel = engine.create("Arm").add<RotatingPanel>();
    panel.direction = 1.0f;
    // Sampled at half seconds, midway between flips, so the exact frame of a flip has no effect.
    const std::pair<float, float> expected[] = {{0.5f, 1.0f}, {1.5f, -1.0f}, {2.5f, 1.0f}, {3.5f, -1.0f}};
    for (const auto& [at_s, direction] : expected) {
        advance_to(engine, at_s);
        EXPECT_EQ(panel.direction, direction) << at_s;
    }
}

TEST(SpinningProps, ThePropRollsInTheWorldAndTheButtonTurnsAThousandDegreesASecond) {
    Engine engine;
    SceneObject& mast = engine.create("Mast");
    // The parent is yawed by 90 degrees so that the sails must roll without losing the heading
    // they inherit.
    mast.set_euler_deg({0, 90, 0});
    SceneObject& sails = engine.create("Sails", &mast);
    sails.add<rotate>().speed = 45.0f;
    SceneObject& button = engine.create("Button");
    button.add<buttonRotate>();
    step_frames(engine, 2, 0.1f);  // a turn of 0.1 s each, the first frame's included
    // Two turns of 45 * 0.1 degrees make 9.
    EXPECT_NEAR(sails.euler_deg().z, 9.0f, 0.01f);
    EXPECT_NEAR(sails.euler_deg().y, 90.0f, 0.01f);
    // The button is measured by its total rotation angle: 1000 * 0.2 = 200 degrees.
    const float button_roll = glm::degrees(glm::angle(button.local_rotation()));
    EXPECT_NEAR(button_roll, 200.0f, 0.05f);
    // The absolute value accepts a turn about z in either sense.
    EXPECT_NEAR(std::fabs(glm::axis(button.local_rotation()).z), 1.0f, 1e-4f);
    step_seconds(engine, 12.0f, 0.01f);  // many whole turns: the sails keep to their own plane
    EXPECT_NEAR(sails.euler_deg().y, 90.0f, 0.05f);
    // A pitch just below 360 is really just below zero: 359.99 + 180 wraps to 179.99, and taking
    // off 180 gives -0.01.
    EXPECT_NEAR(std::fmod(sails.euler_deg().x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
    // 9 + 540 = 549 degrees wraps to 189. The tolerance is a little more than one frame's turn of
    // 0.45 degrees.
    EXPECT_NEAR(sails.euler_deg().z, std::fmod(9.0f + 45.0f * 12.0f, 360.0f), 0.6f);
}

TEST(StarsAndAnimation, TheStarTurnsWhiteAndTheAnimationRunsAtAFifthOfItsPace) {
    Engine engine;
    SceneObject& star = engine.create("Star");
    auto& image = star.add<UiImage>();
    // Starts tinted and half transparent, so the check below also shows that alpha goes back to 1.
    image.colour = {1.0f, 0.8f, 0.15f, 0.5f};
    star.add<starcolor>().SetColor();
    EXPECT_EQ(image.colour, Colour(1.0f));
    SceneObject& flag = engine.create("Flag");
    auto& animator = flag.add<Animator>();
    flag.add<testanimator>();
    step_frames(engine, 1);
    EXPECT_FLOAT_EQ(animator.speed, 0.15f);
}

TEST(SlowMotion, TheGameRunsAtHalfSpeedFromItsFirstFrameAndAResumeIsSlowedAgain) {
    Engine engine;
    // Starting from 0.3 shows that the script sets 0.5 outright instead of halving the current
    // scale.
    engine.set_time_scale(0.3f);
    engine.create("Slow").add<slowmotiontest>();
    step_frames(engine, 1, kDt);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.5f);
    const double before = engine.time().game_time;
    step_frames(engine, 100, kDt);
    // A hundred frames of 0.01 s at half speed advance the game clock by 0.5 s.
    EXPECT_NEAR(engine.time().game_time - before, 0.5, 1e-4);
    engine.set_time_scale(1.0f);  // a resume from the pause menu
    step_frames(engine, 1, kDt);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.5f);
    engine.set_time_scale(0.0f);  // a pause is left alone
    // Several frames pass while paused, because the script puts back 0.5 on a running game and
    // would end the pause if it did the same at zero.
    step_frames(engine, 5, kDt);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);
}

// A ball with gravity and damping off, so any change in its motion comes from the buttons, and a
// speed once gained is kept after release.
class BallTest : public ::testing::Test {
protected:
    BallTest() {
        SceneObject& ball_object = engine.create("Ball");
        ball_object.add<Collider>().shape = ColliderShape::sphere;
        ball = &ball_object.add<RigidBody>();
        ball->use_gravity = false;
        ball->linear_damping = 0.0f;
        ball->angular_damping = 0.0f;
        game = &engine.create("Buttons").add<BallMoveScript>();
        game->ball = ball;
        // With a 0.02 s physics step, a speed of 100 gives the 2 N push worked out below.
        game->speed = 100.0f;
        // One frame runs before a test presses a button, so the components have started.
        step_frames(engine, 1, Time::kPhysicsStep);
    }
    Engine engine;
    RigidBody* ball = nullptr;
    BallMoveScript* game = nullptr;
};

TEST_F(BallTest, HoldingForwardPushesTheBallAlongZByStepTimeTimesSpeedEachStep) {
    game->forwardButtonDown();
    step_frames(engine, 50, Time::kPhysicsStep);  // one physics step a frame
    // 2 N on 1 kg for 50 steps of 0.02 s.
    EXPECT_NEAR(ball->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-5f);
    game->forwardButtonUp();
    step_frames(engine, 50, Time::kPhysicsStep);
    // Another second without the button leaves the velocity unchanged: the push ends on release
    // and nothing slows the ball.
    EXPECT_NEAR(ball->velocity().z, 2.0f, 1e-3f);
}

TEST_F(BallTest, HoldingRightTurnsTheBallAboutItsOwnXAtTwentyDegreesASecond) {
    game->rightButtonDown();
    // 50 steps of 0.02 s make one second, hence 20 degrees.
    step_frames(engine, 50, Time::kPhysicsStep);
    game->rightButtonUp();
    // The extra steps after release would add to the angle if the button had left the ball
    // spinning.
    step_frames(engine, 10, Time::kPhysicsStep);
    const Quat turned = ball->object().rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 20.0f, 0.05f);
    EXPECT_NEAR(std::fabs(glm::axis(turned).x), 1.0f, 1e-3f);
    // Turning must not push the ball along.
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 1e-4f);
}

TEST(PathReveal, TheButtonShowsThePath) {
    Engine engine;
    SceneObject& path = engine.create("Path");
    // Hidden first, so that being shown at the end can be put down to the click.
    path.hide();
    auto& reveal = engine.create("RouteButton").add<TestScript>();
    reveal.path = path;
    step_frames(engine, 1);
    reveal.buttonClicked();
    EXPECT_TRUE(path.is_shown());
}

// The crate falls onto the post and then rests there, so a single line means the log is written
// when contact begins and not on each step of it.
TEST(CollisionLog, ABodyLandingOnTheLoggedObjectPrintsCollidingOnce) {
    LogCapture log;
    Engine engine;
    SceneObject& post = engine.create("Post");
    post.add<Collider>().size = {2, 1, 2};
    post.add<CollisionDetection>();
    SceneObject& crate = engine.create("Crate");
    crate.set_position({0, 2, 0});
    crate.add<Collider>();
    crate.add<RigidBody>();
    step_seconds(engine, 2.0f);
    EXPECT_EQ(std::count(log.debug.begin(), log.debug.end(), "Colliding"), 1);
}

}  // namespace
