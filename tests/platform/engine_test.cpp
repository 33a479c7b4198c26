// The frame loop, lookups, lifetime, delayed calls, timed sequences and scene loading, driven
// through real frames.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "tests/support/test_support.h"

namespace {

// Drives a real Engine frame by frame and checks what its callbacks, lookups, lists and refs
// report. The test behaviours leave a trace in g_events or in their own fields, and the tests
// compare that trace with the order they expect. Destroying an object or loading a scene mostly
// takes effect when a frame ends, so a test makes the request, steps frames and looks again. The
// event list and the ping count outlive any one engine, so the fixture clears them before each of
// its tests. Tests without the fixture make their own engine, two of them at once where refs must
// be told apart.
std::vector<std::string> g_events;

// Records each callback it gets as "NAME:step".
class Recorder final : public Behaviour {
public:
    static constexpr const char* kKindName = "Recorder";
    static void describe(Kind<Recorder>& kind) {
        kind.wants(Callback::scene_start_first | Callback::scene_start | Callback::frame | Callback::after_frame);
        // These strings are what invoke, cancel_invoke and bind_operation look up. A name that
        // does not match shows up at run time as a logged error, not when compiling.
        kind.op("Ping", &Recorder::Ping);
        kind.op("Count", &Recorder::Count);
        kind.shared("pings", &pings);
    }
    void on_start_first() override { note("first"); }
    void on_start() override { note("start"); }
    void on_frame() override {
        // Off by default, because several tests compare the whole of g_events and a note from each
        // frame would break the match.
        if (log_frames) note("frame");
    }
    void on_after_frame() override {
        if (log_frames) note("after");
    }
    void Ping() {
        ++pings;
        note("ping");
    }
    // Adds to the same total as Ping but writes no event, so a test can see a bound argument
    // arrive in the sum.
    void Count(int by) { pings += by; }
    void note(const std::string& what) { g_events.push_back(object().name() + ":" + what); }

    bool log_frames = false;
    // One total for all recorders, so a test reads the calls of several objects at once, even
    // after some of them are freed.
    static inline int pings = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Recorder);

class EngineTest : public ::testing::Test {
protected:
    // Both values are shared by the whole test program; without the reset a test would start with
    // the events and pings of the one before it.
    void SetUp() override {
        g_events.clear();
        Recorder::pings = 0;
    }
    // Declared before the engine, so it is built first and destroyed last and outlives the engine
    // it listens to.
    LogCapture log;
    Engine engine;
};

// Several objects of one name: the first shown in scene order (depth first, roots in creation
// order) is found, whichever was made first, and renaming, hiding and freeing keep the answer true.
TEST_F(EngineTest, ALookupByNameFindsTheFirstShownInSceneOrder) {
    SceneObject& early = engine.create("early");
    SceneObject& late_root = engine.create("button");
    SceneObject& nested = engine.create("button", &early);  // made later, but earlier in scene order
    // The root \"early\" was made before \"late_root\", so its whole subtree comes first in scene
    // order, the newer child included.
    EXPECT_EQ(engine.find_by_name_quiet("button"), &nested);
    early.hide();
    EXPECT_EQ(engine.find_by_name_quiet("button"), &late_root);
    late_root.set_name("renamed");
    // The one object still called \"button\" sits under a hidden parent, and the other has just
    // given up the name, so there is no answer.
    EXPECT_EQ(engine.find_by_name_quiet("button"), nullptr);
    EXPECT_EQ(engine.find_by_name_quiet("renamed"), &late_root);
    early.show();
    EXPECT_EQ(engine.find_by_name_quiet("button"), &nested);
    nested.destroy();
    step_frames(engine, 1);
    EXPECT_EQ(engine.find_by_name_quiet("button"), nullptr);
    SceneObject& again = engine.create("button", &early);  // may take the freed object's place
    EXPECT_EQ(engine.find_by_name_quiet("button"), &again);
    EXPECT_EQ(engine.find_by_name_quiet("renamed"), &late_root);
}

// The view's camera: the shown, enabled one of the highest depth, and on a tie the first in scene
// order, which need not be the first made.
TEST_F(EngineTest, TheActiveCameraIsTheDeepestShownEnabledOneFirstInSceneOrder) {
    SceneObject& rig = engine.create("rig");
    Camera& chase = engine.create("chase").add<Camera>();
    Camera& parking = engine.create("parking", &rig).add<Camera>();  // made later, earlier in scene order
    // Neither camera has been given a depth yet, so scene order decides: \"rig\" was made before
    // \"chase\", and its child comes with it.
    EXPECT_EQ(find_active_camera(engine), &parking) << "a tie at depth 0";
    chase.depth = 1;
    EXPECT_EQ(find_active_camera(engine), &chase);
    chase.enabled = false;
    EXPECT_EQ(find_active_camera(engine), &parking);
    rig.hide();
    // One camera is disabled and the other sits under a hidden parent. With no candidate left the
    // answer is null, not a fallback to either.
    EXPECT_EQ(find_active_camera(engine), nullptr);
    chase.enabled = true;
    parking.depth = 5;
    EXPECT_EQ(find_active_camera(engine), &chase) << "a hidden camera never counts, however deep";
    rig.show();
    EXPECT_EQ(find_active_camera(engine), &parking);
    parking.object().destroy();
    step_frames(engine, 1);
    EXPECT_EQ(find_active_camera(engine), &chase);
}

// Starting is done in two passes over the waiting objects, so a second step may rely on what the
// first steps of other objects have set up. Running a's two steps before b's would give a:first,
// a:start, b:first, b:start and fail here.
TEST_F(EngineTest, ObjectsStartingTogetherRunAllFirstStepsBeforeAnySecondStep) {
    engine.create("a").add<Recorder>();
    engine.create("b").add<Recorder>();
    step_frames(engine, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:first", "b:first", "a:start", "b:start"}));
}

TEST_F(EngineTest, HiddenObjectStartsWhenFirstShownAndBeforeItsFirstFrameStep) {
    SceneObject& dialog = engine.create("dialog");
    dialog.add<Recorder>().log_frames = true;
    dialog.hide();
    // The recorder wants frame callbacks and logs them, so an empty list shows that a hidden
    // object gets neither its start steps nor its frame steps.
    step_frames(engine, 2);
    EXPECT_TRUE(g_events.empty());
    dialog.show();
    step_frames(engine, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"dialog:first", "dialog:start", "dialog:frame", "dialog:after"}));
    // Hidden and shown again between two frames: the object must remember that it has started and
    // not queue its start steps a second time.
    dialog.hide();
    dialog.show();
    step_frames(engine, 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "dialog:start"), 1) << "starts run once";
}

TEST_F(EngineTest, LookupsSeeOnlyObjectsShownInTheScene) {
    SceneObject& panel = engine.create("panel");
    SceneObject& inner = engine.create("button", &panel);
    inner.set_tag("ui");
    // Gives find_first a component to find, so the lookup by kind is held to the same shown rule
    // as those by name and tag.
    inner.add<Recorder>();
    EXPECT_EQ(engine.find_by_name("button"), &inner);
    EXPECT_EQ(engine.find_by_tag("ui"), &inner);
    EXPECT_NE(engine.find_first<Recorder>(), nullptr);

    panel.hide();  // the child keeps its own flag but is no longer shown in the scene
    EXPECT_TRUE(inner.is_shown_self());
    EXPECT_FALSE(inner.is_shown());
    EXPECT_EQ(engine.find_by_name("button"), nullptr);
    EXPECT_EQ(engine.find_by_tag("ui"), nullptr);
    EXPECT_EQ(engine.find_first<Recorder>(), nullptr);
    EXPECT_TRUE(log.has_error("no shown object named \"button\""));
    EXPECT_TRUE(log.has_error("no shown object carries Recorder"));
    EXPECT_EQ(panel.child("missing"), nullptr);
    // An index past the last child gives null, the same as an unknown name; \"panel\" has one
    // child, at index 0.
    EXPECT_EQ(panel.child(3), nullptr);
    EXPECT_TRUE(log.has_error("\"panel\" has no child named \"missing\""));
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameWithChildren) {
    SceneObject& parent = engine.create("parent");
    SceneObject& child = engine.create("child", &parent);
    // Refs are used for the checks after the frame because they turn empty when their object is
    // freed, where the plain references would dangle. The child is never destroyed directly and
    // must go with its parent.
    Ref<> parent_ref(parent), child_ref(child);
    parent.destroy();
    EXPECT_TRUE(parent_ref) << "still there until the frame ends";
    step_frames(engine, 1);
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_TRUE(engine.roots().empty());
}

// Several objects going in one frame, some roots and some children: each list the engine keeps
// loses exactly those, and the rest go on in their order.
TEST_F(EngineTest, ObjectsDestroyedTogetherLeaveTheRestRunningInOrder) {
    SceneObject& row = engine.create("row");
    std::vector<Ref<>> refs;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto& recorder = engine.create(name, &row).add<Recorder>();
        recorder.log_frames = true;
        // Each object is now in several lists at once: its parent's children, the running
        // behaviours and the pending calls. Removal has to be right in all of them.
        recorder.invoke("Ping", 0.1f);
        refs.emplace_back(recorder.object());
    }
    SceneObject& lone = engine.create("lone");
    lone.add<Recorder>().invoke("Ping", 0.1f);
    SceneObject& last = engine.create("last");
    step_frames(engine, 1);
    // Indices 1, 3 and 4 are b, d and e: one from the middle and two neighbours at the end, which
    // leaves a and c. A removal that shifts entries without adjusting its place would skip or drop
    // the wrong one here.
    for (size_t gone : {1, 3, 4}) refs[gone]->destroy();
    lone.destroy();
    step_frames(engine, 1);
    // Drops the start and frame notes so far, so the first two entries below come from the first
    // frame after the removal.
    g_events.clear();
    step_seconds(engine, 0.2f);
    EXPECT_EQ(Recorder::pings, 2) << "only the calls of a and c are left";
    EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 2), (std::vector<std::string>{"a:frame", "c:frame"}));
    EXPECT_EQ(row.child_count(), 2u);
    EXPECT_EQ(row.child(1)->name(), "c");
    // \"lone\" stood between these two roots, so the gap has to close without swapping their
    // order.
    EXPECT_EQ(engine.roots(), (std::vector<SceneObject*>{&row, &last}));
    for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(static_cast<bool>(refs[i]), i == 0 || i == 2) << i;
}

TEST_F(EngineTest, ReparentingKeepsOrDropsTheWorldPlacement) {
    SceneObject& base = engine.create("base");
    base.set_position({10, 0, 0});
    base.set_euler_deg({0, 90, 0});
    SceneObject& item = engine.create("item");
    item.set_position({10, 0, 5});
    // With true the world placement is kept and the local one is worked out anew, so the item
    // stays at (10, 0, 5) although its new parent is moved and turned.
    item.set_parent(&base, true);
    EXPECT_NEAR(item.position().x, 10, 1e-4);
    EXPECT_NEAR(item.position().z, 5, 1e-4);
    SceneObject& other = engine.create("other");
    other.set_local_position({0, 0, 1});
    // With false the local placement is kept and read against the new parent: (0, 0, 1) turned by
    // the base's yaw is (1, 0, 0), and adding the base's (10, 0, 0) gives x = 11, z = 0.
    other.set_parent(&base, false);
    // Yaw 90 turns local forward (+Z) into world +X.
    EXPECT_NEAR(other.position().x, 11, 1e-4);
    EXPECT_NEAR(other.position().z, 0, 1e-4);
}

// Whether an object is shown and its placement version are handed down the tree as they change:
// a re-parented, deep or freshly made object must read what a walk up its parents would.
TEST_F(EngineTest, ShownAndPlacementVersionFollowEveryAncestor) {
    SceneObject& hidden = engine.create("hidden");
    hidden.hide();
    SceneObject& shown = engine.create("shown");
    SceneObject& middle = engine.create("middle", &shown);
    SceneObject& leaf = engine.create("leaf", &middle);
    SceneObject& born_hidden = engine.create("born_hidden", &hidden);
    EXPECT_TRUE(leaf.is_shown());
    EXPECT_FALSE(born_hidden.is_shown());

    // The leaf itself is not touched; the change has to travel down from \"middle\" to reach it.
    middle.set_parent(&hidden);
    EXPECT_FALSE(leaf.is_shown()) << "moved under a hidden parent";
    hidden.show();
    EXPECT_TRUE(leaf.is_shown() && born_hidden.is_shown());
    // Two hidden ancestors now stand above the leaf. Showing the upper one again must not hand
    // \"shown\" down past \"middle\", whose own flag is still off.
    middle.hide();
    hidden.hide();
    hidden.show();
    EXPECT_FALSE(leaf.is_shown()) << "its own parent is still hidden";
    middle.show();
    EXPECT_TRUE(leaf.is_shown());

    const uint64_t before = leaf.placement_version();
    // Writing an equal value must not raise the version, or whoever compares versions to spot
    // movement would see a change where nothing moved.
    hidden.set_local_position(hidden.local_position());
    EXPECT_EQ(leaf.placement_version(), before) << "set to what it already was";
    hidden.set_local_position({4, 0, 0});
    EXPECT_GT(leaf.placement_version(), before);
    EXPECT_NEAR(leaf.position().x, 4, 1e-5);
    // The move of \"hidden\" was the last placement change, so the number handed down to the leaf
    // two levels below is also the newest one given out.
    EXPECT_EQ(leaf.placement_version(), SceneObject::latest_placement_version());
    SceneObject& late = engine.create("late", &leaf);
    // A new child takes over its parent's version and placement: \"hidden\" is at x = 4 and the
    // objects between add nothing, so \"late\" is at x = 4 too.
    EXPECT_EQ(late.placement_version(), leaf.placement_version());
    EXPECT_NEAR(late.position().x, 4, 1e-5);
}

class Marker final : public Component {
public:
    // Opts the type in to the engine's own list, which engine.listed<Marker>() returns.
    static constexpr bool kListedByEngine = true;
};

// The engine's list of a listed type holds every live one in the order they were added, shown or
// not, until its object is freed at the end of the frame.
TEST_F(EngineTest, ListedComponentsAreKeptInTheOrderTheyCame) {
    SceneObject& parent = engine.create("parent");
    Marker& first = engine.create("first", &parent).add<Marker>();
    SceneObject& hidden = engine.create("hidden");
    hidden.hide();
    // Added while its object is hidden, and still expected in second place: unlike the lookups by
    // name or kind, this list does not depend on being shown.
    Marker& second = hidden.add<Marker>();
    Marker& third = engine.create("third").add<Marker>();
    EXPECT_EQ(engine.listed<Marker>(), (std::vector<Marker*>{&first, &second, &third}));
    parent.destroy();
    EXPECT_EQ(engine.listed<Marker>().size(), 3u) << "until the frame ends";
    step_frames(engine, 1);
    EXPECT_EQ(engine.listed<Marker>(), (std::vector<Marker*>{&second, &third}));
}

TEST(EulerAngles, RoundTripAndAxisOrder) {
    // The angles 270 and 350 must come back as they are, not as -90 and -10, so the result is
    // expected in the range from 0 up to 360.
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}};
    for (Vec3 angles : cases) {
        const Vec3 back = euler_deg_from_quat(quat_from_euler_deg(angles));
        EXPECT_NEAR(back.x, angles.x, 1e-3);
        EXPECT_NEAR(back.y, angles.y, 1e-3);
        EXPECT_NEAR(back.z, angles.z, 1e-3);
    }
    // Pins the direction of a positive yaw: turning the other way would give x = -1. look_rotation
    // below has to agree with it.
    const Vec3 yawed = quat_from_euler_deg({0, 90, 0}) * kForward;
    EXPECT_NEAR(yawed.x, 1, 1e-5);
    const Vec3 looked = look_rotation({1, 0, 0}) * kForward;
    EXPECT_NEAR(looked.x, 1, 1e-5);
}

TEST_F(EngineTest, KeptAliveObjectSurvivesSceneLoads) {
    engine.add_scene("One", 0, [](Engine& e) { e.create("music").keep_alive_across_loads(); e.create("menu"); });
    engine.add_scene("Two", 1, [](Engine& e) { e.create("level"); });
    // Called between frames, so this load is done when the call returns; load_scene on the next
    // line only queues its request.
    engine.load_scene_now("One");
    engine.load_scene("Two");
    EXPECT_EQ(engine.scene_name(), "One") << "loads wait for the end of the frame";
    EXPECT_NE(engine.find_by_name_quiet("menu"), nullptr);
    step_frames(engine, 1);
    EXPECT_EQ(engine.scene_name(), "Two");
    EXPECT_NE(engine.find_by_name_quiet("music"), nullptr);
    EXPECT_NE(engine.find_by_name_quiet("level"), nullptr);
    EXPECT_EQ(engine.find_by_name_quiet("menu"), nullptr);
    EXPECT_EQ(engine.scene_build_index(), 1);
}

TEST_F(EngineTest, DelayedCallsRunInDueOrderAndStandStillAtTimeScaleZero) {
    auto& first = engine.create("first").add<Recorder>();
    auto& second = engine.create("second").add<Recorder>();
    // The order of these requests matters. The call due at 0.25 s runs first; the two due at 0.5 s
    // tie and run in the order they were asked for, so second goes before first although its
    // object was made later.
    second.invoke("Ping", 0.5f);
    first.invoke("Ping", 0.5f);
    first.invoke("Ping", 0.25f);
    // Lets the start steps run and be cleared away, so the list compared at the end holds nothing
    // but pings.
    step_frames(engine, 1);
    g_events.clear();
    engine.set_time_scale(0.0f);
    // Frames go on while game time stands still; 120 of them must not bring any delayed call
    // closer to its due time.
    step_frames(engine, 120);
    EXPECT_TRUE(g_events.empty());
    engine.set_time_scale(1.0f);
    step_seconds(engine, 0.6f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"first:ping", "second:ping", "first:ping"}));
}

TEST_F(EngineTest, RepeatingCallsCancelAndUnknownNames) {
    auto& recorder = engine.create("r").add<Recorder>();
    recorder.invoke_repeating("Ping", 0.0f, 1.0f);
    // The extra 0.05 s keeps the call due at 3 s well inside the stepped time, so small rounding
    // in the sum of frame times cannot lose it.
    step_seconds(engine, 3.05f);
    EXPECT_EQ(Recorder::pings, 4);  // at 0, 1, 2 and 3 s
    recorder.cancel_invoke("Ping");
    EXPECT_FALSE(recorder.is_invoking("Ping"));
    step_seconds(engine, 2.0f);
    EXPECT_EQ(Recorder::pings, 4);
    recorder.invoke("Pong", 0.1f);
    EXPECT_TRUE(log.has_error("Recorder has no operation \"Pong\""));
}

TEST_F(EngineTest, DestroyingAnObjectDropsItsPendingCalls) {
    auto& recorder = engine.create("r").add<Recorder>();
    recorder.invoke("Ping", 0.1f);
    // The call is still pending when its object goes. Running it later would act on a freed
    // recorder, so it has to be dropped with the object.
    recorder.object().destroy();
    step_seconds(engine, 1.0f);
    EXPECT_EQ(Recorder::pings, 0);
}

class Sequencer final : public Behaviour {
public:
    static constexpr const char* kKindName = "Sequencer";
    static void describe(Kind<Sequencer>&) {}
    // Writes one step before each wait and one at the end, so the length of steps tells how far
    // the sequence has come: 1 while the timed wait runs, 2 during the one-frame wait, 3 when
    // finished.
    Routine blink() {
        steps.push_back("on");
        co_await wait_seconds(0.1f);
        steps.push_back("off");
        co_await wait_frame();
        steps.push_back("next frame");
    }
    std::vector<std::string> steps;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Sequencer);

TEST_F(EngineTest, SequenceRunsItsFirstStepAtOnceAndWaitsInGameTime) {
    auto& sequencer = engine.create("s").add<Sequencer>();
    sequencer.start(sequencer.blink());
    // Checked before any frame is stepped: start itself runs the sequence up to its first
    // co_await.
    EXPECT_EQ(sequencer.steps, (std::vector<std::string>{"on"}));
    engine.set_time_scale(0.0f);
    step_frames(engine, 60);
    EXPECT_EQ(sequencer.steps.size(), 1u) << "timed waits stand still at time scale 0";
    engine.set_time_scale(1.0f);
    step_seconds(engine, 0.1f);
    // The timed wait is over but the one-frame wait has just begun, so the third step must not
    // have run in the same frame.
    EXPECT_EQ(sequencer.steps.size(), 2u);
    step_frames(engine, 1);
    EXPECT_EQ(sequencer.steps.size(), 3u);
}

TEST_F(EngineTest, SequenceEndsWhenItsObjectIsHidden) {
    auto& sequencer = engine.create("s").add<Sequencer>();
    sequencer.start(sequencer.blink());
    // Hiding ends the sequence for good, and showing the object straight away does not resume it.
    // The 0.1 s wait would have run out long before the full second below.
    sequencer.object().hide();
    sequencer.object().show();
    step_seconds(engine, 1.0f);
    EXPECT_EQ(sequencer.steps.size(), 1u);
}

TEST_F(EngineTest, BackgroundLoadHoldsAtExactlyNineTenthsUntilActivationIsAllowed) {
    engine.add_scene("Menu", 0, [](Engine& e) { e.create("menu"); });
    engine.add_scene("Garage", 1, [](Engine& e) { e.create("garage"); });
    engine.load_scene_now("Menu");
    // Asked for by build index, not by name; 1 is the number \"Garage\" was added with.
    auto load = engine.load_scene_async(1);
    // Set before any frame is stepped, since a load that is allowed to activate could finish
    // during the loop and change the scene.
    load->allow_activation = false;
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i) {
        step_frames(engine, 1);
        seen.push_back(load->progress());
    }
    // Compared for exact equality on purpose: code waiting for a held load can test for 0.9f, so a
    // value that merely comes near it would not do.
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(load->is_done());
    EXPECT_EQ(engine.scene_name(), "Menu");
    for (float p : seen) EXPECT_LE(p, 0.9f);
    load->allow_activation = true;
    // The flag is read as frames run, so setting it changes nothing by itself; the switch of scene
    // needs frames to follow.
    step_frames(engine, 2);
    EXPECT_TRUE(load->is_done());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scene_name(), "Garage");
}

TEST_F(EngineTest, ButtonsRunTheirBindingsOnlyWhileShownAndEnabled) {
    auto& recorder = engine.create("r").add<Recorder>();
    SceneObject& button_object = engine.create("Go");
    auto& button = button_object.add<UiButton>();
    button.on_press.push_back(bind_operation(recorder, "Ping"));
    // The argument 10 is fixed when the binding is made. One press adds 1 through Ping and one
    // release adds 10 through Count, which gives the 11 checked below.
    button.on_release.push_back(bind_operation(recorder, "Count", 10));
    EXPECT_TRUE(engine.press_button(button_object));
    EXPECT_TRUE(engine.release_button(button_object));
    EXPECT_EQ(Recorder::pings, 11);
    button.set_enabled(false);
    EXPECT_FALSE(engine.press_button(button_object));
    // An unknown name gives an unbound binding and a logged error, so the mistake shows when the
    // button is wired, before anyone presses it.
    EXPECT_FALSE(bind_operation(recorder, "Nope").is_bound());
    EXPECT_TRUE(log.has_error("Recorder has no operation \"Nope\""));
}

TEST_F(EngineTest, ImageFillAmountIsKeptWithinZeroAndOne) {
    auto& image = engine.create("meter").add<UiImage>();
    // NaN is listed because it fails every comparison, so a clamp built from comparisons alone can
    // let it through; here it has to become 0.
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {NAN, 0.0f}};
    for (auto [given, kept] : cases) {
        image.set_fill_amount(given);
        EXPECT_EQ(image.fill_amount(), kept) << given;
    }
}

TEST(FloatText, ShortestFormThatReadsBack) {
    // A float cannot hold 0.1 exactly, yet \"0.1\" is enough to read the same float back, so no
    // further digits are wanted. Whole numbers carry neither a point nor trailing zeros.
    const std::pair<float, const char*> cases[] = {
        {1000.0f, "1000"}, {0.5f, "0.5"}, {-12.5f, "-12.5"}, {0.1f, "0.1"}, {NAN, "NaN"}, {90.0f, "90"}};
    for (auto [value, text] : cases) EXPECT_EQ(format_float(value), text);
}

}  // namespace

namespace {
TEST(AudioOnStart, SourcesSetToPlayOnStartBeginWhenFirstShown) {
    Engine engine;
    SceneObject& holder = engine.create("level sound");
    auto& sound = holder.add<AudioSource>();
    sound.play_on_start = true;
    sound.loop = true;
    // Hidden before the first frame, so the source has had no chance to start; play_on_start must
    // wait for the object to be shown, not be used up while it is hidden.
    holder.hide();
    step_frames(engine, 2);
    EXPECT_FALSE(sound.is_playing());
    holder.show();
    step_frames(engine, 1);
    EXPECT_TRUE(sound.is_playing());
    // Exactly one start: a looping source that was started again each frame would also report that
    // it is playing.
    EXPECT_EQ(sound.play_count(), 1u);
}
}  // namespace

namespace {
TEST(Refs, AComponentRefKeepsToItsOwnComponentAndEmptiesWithItsObject) {
    Engine engine;
    SceneObject& holder = engine.create("two sounds");
    auto& first = holder.add<AudioSource>();
    auto& second = holder.add<AudioSource>();
    // Two components of the same type share one object, so a ref that remembered just the object
    // and the type would give the first for both.
    Ref<AudioSource> first_ref(&first), second_ref(&second);
    EXPECT_EQ(first_ref.get(), &first);
    EXPECT_EQ(second_ref.get(), &second);
    EXPECT_FALSE(first_ref == second_ref);
    holder.destroy();
    step_frames(engine, 1);
    EXPECT_EQ(second_ref.get(), nullptr);
}
}  // namespace

namespace {
TEST(Refs, ARefFromAnEarlierEngineNeverFindsAnObjectOfALaterOne) {
    Ref<> stale;
    {
        Engine first;
        // The first object made in this engine, as the one below is in its own. A ref that kept
        // nothing but a position in the engine's storage would match the later object.
        stale = first.create("from the first engine");
    }
    Engine second;
    second.create("from the second engine");
    EXPECT_EQ(stale.get(), nullptr);
}

TEST(Refs, RefsOfTwoLiveEnginesEachFindTheirOwnObject) {
    Engine first, second;
    SceneObject& a = first.create("a");
    SceneObject& b = second.create("b");
    // Both objects hold the same place in their engines, so each ref must also know which engine
    // it belongs to.
    const Ref<> to_a(a), to_b(b);
    EXPECT_EQ(to_a.get(), &a);
    EXPECT_EQ(to_b.get(), &b);
    EXPECT_EQ(to_a.engine(), &first);
    EXPECT_EQ(to_b.engine(), &second);
    EXPECT_EQ(&b.add<AudioSource>().engine(), &second) << "a component reaches its object's engine";
}

struct Counter {
    virtual ~Counter() = default;
    virtual int count() const = 0;
};
struct FixedCounter final : Counter {
    explicit FixedCounter(int n) : n(n) {}
    int count() const override { return n; }
    int n;
};

TEST_F(EngineTest, AnOfferStandsWhileItsHolderLivesAndALaterOneReplacesIt) {
    EXPECT_EQ(engine.find_service<Counter>(), nullptr);
    FixedCounter first(1), second(2);
    SceneObject& a = engine.create("a");
    SceneObject& b = engine.create("b");
    engine.provide<Counter>(first, a.add<Recorder>());
    ASSERT_NE(engine.find_service<Counter>(), nullptr);
    EXPECT_EQ(engine.find_service<Counter>()->count(), 1);
    engine.provide<Counter>(second, b.add<Recorder>());
    EXPECT_EQ(engine.find_service<Counter>()->count(), 2);
    // The value offered is a FixedCounter, but it was registered under Counter, and the lookup
    // goes by that type alone.
    EXPECT_EQ(engine.find_service<FixedCounter>(), nullptr) << "found by the type it was offered as";
    b.destroy();
    // No frame is stepped here: the offer ends at the destroy call, not when the object is freed.
    // The holder of the first offer is still alive, yet that offer does not come back once it has
    // been replaced.
    EXPECT_EQ(engine.find_service<Counter>(), nullptr) << "from the moment its holder is destroyed";
    step_frames(engine, 1);
    EXPECT_EQ(engine.find_service<Counter>(), nullptr);
}

// Asks for "Level" at once from its frame step, then goes on using its own object.
class HastyLoader final : public Behaviour {
public:
    static constexpr const char* kKindName = "HastyLoader";
    static void describe(Kind<HastyLoader>& kind) { kind.wants(Callback::frame); }
    void on_frame() override {
        engine().load_scene_now("Level");
        // Runs after the load request has returned. Had the scene been swapped at that point, this
        // object would be freed and the code would be running on dead memory.
        object_alive_after = engine().find_by_name_quiet("menu") == &object();
    }
    // Static because the behaviour is gone with its scene by the time the test reads the result.
    static inline bool object_alive_after = false;
};
BUSDRIVE_REGISTER_BEHAVIOUR(HastyLoader);

TEST(SceneLoads, ALoadAtOnceInsideAFrameIsRefusedAndWaitsForTheFrameEnd) {
    LogCapture log;
    Engine engine;
    engine.add_scene("Menu", 0, [](Engine& e) { e.create("menu").add<HastyLoader>(); });
    engine.add_scene("Level", 1, [](Engine& e) { e.create("level"); });
    engine.load_scene_now("Menu");
    HastyLoader::object_alive_after = false;
    step_frames(engine, 1);
    EXPECT_TRUE(HastyLoader::object_alive_after) << "the scene stays until the frame ends";
    // Refused at once does not mean dropped: the request is carried out when the frame ends.
    EXPECT_EQ(engine.scene_name(), "Level");
    // Must stop the test on a mismatch, since the next line reads errors[0].
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("\"Level\" asked for at once inside a frame"), std::string::npos) << log.errors[0];
    // This makes a new HastyLoader, but no frame is stepped after it, so it makes no request and
    // the error count stays at 1.
    engine.load_scene_now("Menu");
    EXPECT_EQ(engine.scene_name(), "Menu") << "between frames it loads at once";
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(SceneLoads, ChildrenDestroyedUnderAKeptObjectGoWithTheNextLoad) {
    Engine engine;
    engine.add_scene("Menu", 0, [](Engine& e) {
        SceneObject& music = e.create("music");
        music.keep_alive_across_loads();
        e.create("old track", &music);
    });
    engine.add_scene("Level", 1, [](Engine& e) { e.create("level"); });
    engine.load_scene_now("Menu");
    SceneObject* track = engine.find_by_name_quiet("old track");
    ASSERT_NE(track, nullptr);
    Ref<> track_ref(track);
    // No frame is stepped between this and the load, so the track is still waiting to be freed and
    // its parent is an object the load keeps. The load has to finish the pending removal itself,
    // or the track would live on under \"music\".
    track->destroy();
    engine.load_scene_now("Level");
    EXPECT_FALSE(track_ref);
    EXPECT_NE(engine.find_by_name_quiet("music"), nullptr);
}
}  // namespace
