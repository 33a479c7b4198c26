// A level run is recorded from the moment its scene is built: the clock and store as they stood
// then (not as they were changed since), every frame after, and the path the bus's recorder
// offered, kept whole also for a run left from the pause menu, whose scene is gone by its end.
#include <gtest/gtest.h>

#include "app/run_recorder.h"
#include "game/game_keys.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "tests/support/test_support.h"

namespace {

// Offers a path that gains a sample every frame, as the bus's path recorder does.
class PathSource final : public Behaviour, public RunTrackSource {
public:
    static constexpr const char* kKindName = "PathSource";
    static void describe(Kind<PathSource>& kind) { kind.wants(Callback::scene_start_first | Callback::frame); }
    void on_start_first() override { engine().provide<RunTrackSource>(*this, *this); }
    void on_frame() override { track_.add({float(++samples_), Vec3(float(samples_)), {}}); }
    const PoseTrack& run_track() const override { return track_; }

private:
    PoseTrack track_;
    int samples_ = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(PathSource);

class RunRecording : public ::testing::Test {
protected:
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.step(1.0f / 60.0f);
            recorder.after_frame();
        }
    }
    void press(const char* name) {
        SceneObject* button = engine.find_by_name(name);
        ASSERT_TRUE(button && engine.press_button(*button)) << name;
        engine.release_button(*button);
    }

    LogCapture log;
    Engine engine;
    RunRecorder recorder{engine, {"1.0.0", "", std::nullopt}};
};

TEST_F(RunRecording, KeepsTheStartAsItWasEveryFrameAndThePathOfARunLeftFromThePauseMenu) {
    engine.store().set_int(keys::kCurrentLevel, 2);
    engine.store().set_int(keys::kSelectedBus, 4);
    engine.load_scene_now(scenes::kMainMenu1);
    recorder.after_frame();
    step(5);
    EXPECT_FALSE(recorder.is_recording()) << "the menus are not recorded";
    engine.load_scene(scenes::kLevel1);
    step(1);
    ASSERT_TRUE(recorder.is_recording());
    const ReplayClock started = engine.clock_state();
    engine.create("Path").add<PathSource>();
    step(2);
    press("OkButton");
    engine.store().set_int("SettingsMusicVolume", 3);  // a write during the run is the run's own
    step(30);
    press("PauseButton");
    step(2);
    press("PauseHomeButton");
    step(1);
    EXPECT_FALSE(recorder.is_recording());
    const Replay* run = recorder.last_run();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->level_index, 2);
    EXPECT_EQ(run->bus, 4);
    EXPECT_EQ(run->level_file, "level03.toml");
    EXPECT_EQ(run->clock.frame, started.frame);
    EXPECT_EQ(run->clock.game_time_s, started.game_time_s);
    EXPECT_EQ(run->frames.size(), 35u) << "every frame from the level's first to the one that left it";
    EXPECT_EQ(run->ending.ending, RunEnding::left);
    EXPECT_EQ(run->ending.level_number, 3);
    for (const SettingsStore::Entry& entry : run->store) EXPECT_NE(entry.key, "SettingsMusicVolume");
    EXPECT_EQ(run->vehicle_track.samples().size(), 34u) << "the path as it stood when the scene went";
}

}  // namespace
