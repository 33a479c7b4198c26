// What the renderer is handed from a scene: which camera, which visuals where, effects by age.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/window/scene_reader.h"
#include "platform/window/ui_layout.h"
#include "tests/support/test_support.h"

namespace {
// Builds small scenes by hand and checks the frame that SceneReader makes of them: the camera, the
// visuals with their matrices, glows and smoke, world texts and images. The usual path is to
// create objects, add components, step the engine where time or physics matters, then read and
// inspect the result. Tests of effects, shakes and animations keep one reader over many reads,
// because what they check depends on the time passed between them. Start and clip times are
// checked on the components themselves.
Camera& add_camera(Engine& engine, const char* name, int depth, SceneObject* parent = nullptr) {
    Camera& camera = engine.create(name, parent).add<Camera>();
    camera.depth = depth;
    return camera;
}

TEST(SceneReader, TheShownEnabledCameraWithTheHighestDepthIsUsed) {
    Engine engine;
    SceneReader reader;
    EXPECT_FALSE(reader.read(engine).camera.has_value()) << "no camera: the window shows only the sky";
    SceneObject& rig = engine.create("Rig");
    // The cameras differ only in their x position, so the eye's x tells which one was chosen.
    add_camera(engine, "Low", 0).object().set_position({1, 0, 0});
    Camera& high = add_camera(engine, "High", 5, &rig);
    high.object().set_position({2, 0, 0});
    add_camera(engine, "Tie", 5).object().set_position({3, 0, 0});
    EXPECT_EQ(reader.read(engine).camera->eye.x, 2.0f) << "the first of two equal depths";
    high.enabled = false;
    EXPECT_EQ(reader.read(engine).camera->eye.x, 3.0f);
    high.enabled = true;
    // The camera itself is enabled again, but hiding its parent hides it too, so the other camera
    // of depth 5 takes over.
    rig.hide();
    EXPECT_EQ(reader.read(engine).camera->eye.x, 3.0f);
}

// The world is left-handed: a camera sees +X to its right and +Y up, whichever way it turns.
TEST(SceneReader, TheViewKeepsRightOnTheRightAndUpUp) {
    Engine engine;
    SceneObject& holder = engine.create("Camera");
    holder.add<Camera>();
    SceneReader reader;
    struct Case {
        const char* what;
        Vec3 yaw_deg;
        Vec3 ahead_right_up;  // a point ahead, a little right and up, in the camera's own frame
    };
    for (const Case& c : {Case{"facing +Z", {0, 0, 0}, {1, 0.5f, 5}}, Case{"turned to +X", {0, 90, 0}, {1, 0.5f, 5}},
                          Case{"turned round", {0, 180, 0}, {1, 0.5f, 5}}}) {
        holder.set_euler_deg(c.yaw_deg);
        const CameraView view = *reader.read(engine).camera;
        // The camera stands at the origin, so turning the offset by its rotation is enough to get
        // the world point.
        const Vec3 world = holder.rotation() * c.ahead_right_up;
        // Positive w means in front of the eye. After dividing by w, positive x is right and
        // positive y is up, so a mirrored view would fail on the sign of x.
        const Vec4 clip = view.projection(16.0f / 9.0f) * view.view() * Vec4(world, 1.0f);
        EXPECT_GT(clip.w, 0.0f) << c.what;
        EXPECT_GT(clip.x / clip.w, 0.0f) << c.what;
        EXPECT_GT(clip.y / clip.w, 0.0f) << c.what;
        // The same point mirrored through the eye lies behind it, where w turns negative.
        const Vec4 behind = view.projection(16.0f / 9.0f) * view.view() * Vec4(-world, 1.0f);
        EXPECT_LT(behind.w, 0.0f) << c.what;
    }
}

TEST(SceneReader, AVisualsMatrixPlacesItsUnitCubeLikeTheObjectDoes) {
    Engine engine;
    SceneObject& parent = engine.create("Parent");
    parent.set_position({10, 0, 0});
    parent.set_euler_deg({0, 90, 0});
    parent.set_local_scale(Vec3(2.0f));
    SceneObject& child = engine.create("Child", &parent);
    child.set_local_position({0, 1, 0});
    Visual& visual = child.add<Visual>();
    visual.offset = {0, 1, 0};
    visual.size = {1, 2, 3};
    // The offset is not scaled by the visual's size, only by the objects above it. The cube's
    // centre sits at y = 1 in the child and 2 in the parent, and the parent's scale of 2 puts it
    // at (10, 4, 0) in the world.
    const glm::mat4 matrix = visual_matrix(child, visual);
    // Two corners and the centre, with a different size on each axis, show up wrong offsets, mixed
    // axes and a wrong order of scaling and turning.
    for (Vec3 corner : {Vec3(0.5f), Vec3(-0.5f, 0.5f, -0.5f), Vec3(0.0f)}) {
        const Vec3 expected = child.transform_point(visual.offset + visual.size * corner);
        const Vec3 got = Vec3(matrix * Vec4(corner, 1.0f));
        EXPECT_NEAR(glm::length(got - expected), 0.0f, 1e-4f);
    }
}

TEST(SceneReader, OnlyShownEnabledVisualsAreDrawnAndFlatOnesNeverCastShadows) {
    Engine engine;
    engine.create("Shown").add<Visual>();
    engine.create("Disabled").add<Visual>().set_enabled(false);
    SceneObject& hidden = engine.create("Hidden");
    hidden.add<Visual>();
    hidden.hide();
    Visual& ground = engine.create("Ground").add<Visual>();
    // casts_shadow is left untouched here, so the shape alone must rule the shadow out.
    ground.shape = Shape::plane;
    Visual& shadowless = engine.create("Shadowless").add<Visual>();
    shadowless.casts_shadow = false;
    SceneReader reader;
    const SceneFrame frame = reader.read(engine);
    // The items come in the order of creation: Shown, Ground, Shadowless. The count must hold
    // before they are indexed.
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_TRUE(frame.items[0].casts_shadow);
    EXPECT_FALSE(frame.items[1].casts_shadow) << "plane";
    EXPECT_FALSE(frame.items[2].casts_shadow);
}

TEST(SceneReader, AParticleEffectStartsWhenFirstSeenAndIsGoneAfterItsDuration) {
    Engine engine;
    SceneObject& blast = engine.create("Blast");
    ParticleEffect& effect = blast.add<ParticleEffect>();
    effect.duration_s = 1.0f;
    blast.hide();
    SceneReader reader;
    // This half second passes while the effect is hidden and must not count. If it did, the effect
    // would be 1.4 s old at the second check instead of 0.9 s, and already gone.
    step_seconds(engine, 0.5f);
    EXPECT_TRUE(reader.read(engine).glows.empty());
    // A negative start time marks an effect that has not begun.
    EXPECT_LT(effect.started_at_s, 0.0) << "a hidden effect has not started";
    blast.show();
    EXPECT_FALSE(reader.read(engine).glows.empty());
    // The clock has not moved since show(), so the start time must equal the current game time.
    EXPECT_DOUBLE_EQ(effect.started_at_s, engine.time().game_time);
    step_seconds(engine, 0.9f);
    const SceneFrame late = reader.read(engine);
    EXPECT_FALSE(late.glows.empty());
    EXPECT_FALSE(late.smoke.empty());
    // Brings the age to 1.1 s, past the duration of 1 s.
    step_seconds(engine, 0.2f);
    const SceneFrame over = reader.read(engine);
    EXPECT_TRUE(over.glows.empty() && over.smoke.empty());
}

TEST(SceneReader, AShakeOnTheCamerasParentJittersTheEyeAndFades) {
    Engine engine;
    SceneObject& rig = engine.create("Rig");
    CameraShake& shake = rig.add<CameraShake>();
    shake.amplitude_m = 1.0f;
    shake.decay_per_s = 2.0f;
    add_camera(engine, "Camera", 0, &rig);
    SceneReader reader;
    EXPECT_EQ(reader.read(engine).camera->eye, Vec3(0.0f)) << "switched off";
    shake.enabled = true;
    // Reads once before time moves on, so the reader meets the shake at the moment it is switched
    // on. The result is not needed.
    reader.read(engine);
    float largest_early = 0.0f;
    for (int i = 0; i < 10; ++i) {
        step_frames(engine, 1);
        // Any single frame may happen to lie near zero, so the largest of ten is kept.
        largest_early = std::max(largest_early, glm::length(reader.read(engine).camera->eye));
    }
    EXPECT_GT(largest_early, 0.2f);
    step_seconds(engine, 3.0f);
    // After 3 s at a decay of 2 per second, exp(-6) leaves about 0.0025 of the 1 m amplitude. The
    // factor 1.5 leaves some room, for a bound of about 4 mm.
    EXPECT_LT(glm::length(reader.read(engine).camera->eye), std::exp(-2.0f * 3.0f) * 1.5f);
    shake.enabled = false;
    EXPECT_EQ(reader.read(engine).camera->eye, Vec3(0.0f));
}

TEST(SceneReader, WorldTextAndLensFlaresAreCollectedWherePlaced) {
    Engine engine;
    SceneObject& sign = engine.create("Sign");
    sign.set_position({1, 2, 3});
    sign.add<Text3D>().text = "Hotel";
    // No text is set on this one, and it must add nothing to the list.
    engine.create("Blank").add<Text3D>();
    engine.create("Lamp").add<LensFlare>().enabled = false;
    SceneObject& lit = engine.create("Lit");
    lit.set_position({4, 5, 6});
    lit.add<LensFlare>();
    SceneReader reader;
    const SceneFrame frame = reader.read(engine);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "Hotel");
    EXPECT_EQ(frame.texts[0].position, Vec3(1, 2, 3));
    // Without this check the loop below would pass on an empty list. With it, a glow from the
    // disabled flare would fail, as that lamp does not stand at (4, 5, 6).
    ASSERT_FALSE(frame.glows.empty());
    for (const Sprite& glow : frame.glows) EXPECT_EQ(glow.centre, Vec3(4, 5, 6));
}

// World text is drawn over the scene, so the reader leaves out what the eye could not see: words
// behind a solid collider, and one-sided words seen from behind; their own board in front of them
// and a trigger volume hide nothing.
TEST(SceneReader, WorldTextBehindASolidOrFacingAwayIsLeftOut) {
    struct Case {
        const char* name;
        float wall_z;        // a 4 m box between the eye (z = -10) and the words (z = 0); 0: none
        bool wall_is_trigger;
        bool one_sided;
        float facing_yaw_deg;  // of the words' object; 0 faces +Z, away from the eye
        bool seen;
    };
    // The board case puts a box 0.1 m thick at -0.15, so it fills -0.2 to -0.1, just in front of
    // the words. The wall at -5 stands halfway to the eye.
    const Case cases[] = {
        {"in the open", 0.0f, false, false, 0.0f, true},
        {"behind a wall", -5.0f, false, false, 0.0f, false},
        {"behind a trigger volume", -5.0f, true, false, 0.0f, true},
        {"on its own board", -0.15f, false, false, 0.0f, true},
        {"one-sided, turned to the eye", 0.0f, false, true, 180.0f, true},
        {"one-sided, turned away", 0.0f, false, true, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps one case's wall out of the next.
        Engine engine;
        // The eye is level with the words and looks along +Z, so the line of sight runs straight
        // through the middle of any wall placed between them.
        add_camera(engine, "Eye", 0).object().set_position({0, 1, -10});
        SceneObject& words = engine.create("Words");
        words.set_position({0, 1, 0});
        words.set_euler_deg({0, c.facing_yaw_deg, 0});
        Text3D& text = words.add<Text3D>();
        text.text = "VALET";
        text.one_sided = c.one_sided;
        // Zero stands for no wall, so a case cannot put one exactly at the words.
        if (c.wall_z != 0.0f) {
            SceneObject& wall = engine.create("Wall");
            wall.set_position({0, 1, c.wall_z});
            Collider& box = wall.add<Collider>();
            box.size = {4, 4, 0.1f};
            box.is_trigger = c.wall_is_trigger;
        }
        step_frames(engine, 3);  // the physics world learns of the wall
        SceneReader reader;
        EXPECT_EQ(reader.read(engine).texts.size(), c.seen ? 1u : 0u);
    }
}

// The animator's speed reaches the clip it plays: a slowed flag sways at its slowed pace, and a
// paused one holds its pose.
TEST(SceneReader, AnAnimatorsClipPlaysOnItsVisualsAtItsSpeed) {
    Engine engine;
    auto flag = [&](const char* name, float speed) -> Animator& {
        SceneObject& cloth = engine.create(name);
        // The visual hangs 1 m ahead of its object. With no offset, a swing about the object's up
        // axis would leave its centre where it was.
        cloth.add<Visual>().offset = {0, 0, 1};
        Animator& animator = cloth.add<Animator>();
        animator.clip = AnimationClip::sway;
        animator.speed = speed;
        return animator;
    };
    Animator& normal = flag("Normal", 1.0f);
    Animator& slowed = flag("Slowed", 0.15f);
    SceneReader reader;
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.01 s make 0.1 s of clip at normal speed, and 0.1 x 0.15 = 0.015 s for the
        // slowed flag.
        step_frames(engine, 1, 0.01f);
        reader.read(engine);
    }
    EXPECT_NEAR(normal.clip_time_s, 0.1f, 1e-5f);
    EXPECT_NEAR(slowed.clip_time_s, 0.015f, 1e-5f);
    // Reads again without a step, so no time has passed and the clip must not move on.
    const SceneFrame frame = reader.read(engine);
    EXPECT_NEAR(normal.clip_time_s, 0.1f, 1e-5f) << "a frame read twice plays on once";
    ASSERT_EQ(frame.items.size(), 2u);
    // Transforming the origin gives the visual's centre, which rests at (0, 0, 1). It must have
    // moved sideways yet still be 1 m from the object, as a pure turn leaves it. Item 0 is the
    // normal flag, created first.
    const Vec3 swung = Vec3(frame.items[0].model * Vec4(0, 0, 0, 1));
    EXPECT_GT(std::fabs(swung.x), 0.1f) << "swung about its object's up axis, off the line it hangs on";
    EXPECT_NEAR(glm::length(swung), 1.0f, 1e-4f);
    // With the time scale at zero the step adds no game time, so the clip must hold at 0.1 s.
    engine.set_time_scale(0.0f);
    step_frames(engine, 1, 0.01f);
    reader.read(engine);
    EXPECT_NEAR(normal.clip_time_s, 0.1f, 1e-5f);
}

TEST(SceneReader, AnImageStandingInTheWorldIsDrawnWithTheSceneNotOnTheScreen) {
    Engine engine;
    SceneObject& barrel = engine.create("Barrel");
    barrel.set_position({3, 1, 8});
    UiImage& flame = barrel.add<UiImage>();
    flame.sprite = "flame2";
    flame.rect.size = {50, 100};
    // The world height moves this image from the screen into the scene. The other image leaves it
    // at its default and stays on the screen.
    flame.world_height_m = 1.5f;
    engine.create("Hud").add<UiImage>();
    SceneReader reader;
    const SceneFrame frame = reader.read(engine);
    ASSERT_EQ(frame.images.size(), 1u);
    EXPECT_EQ(frame.images[0].sprite, "flame2");
    EXPECT_EQ(frame.images[0].position, Vec3(3, 1, 8));
    // The height comes from world_height_m and the width keeps the rect's proportions: 1.5 x 50 /
    // 100 = 0.75 m.
    EXPECT_EQ(frame.images[0].size_m, Vec2(0.75f, 1.5f));
    // The other half of the rule: the image drawn in the world must not turn up among the screen
    // elements as well, or it would be drawn twice.
    const std::vector<UiElement*> on_screen = visible_ui_elements(engine);
    ASSERT_EQ(on_screen.size(), 1u);
    EXPECT_EQ(on_screen[0]->object().name(), "Hud");
    flame.set_enabled(false);
    EXPECT_TRUE(reader.read(engine).images.empty());
}
}  // namespace
