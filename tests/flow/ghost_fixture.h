#pragma once
// Runs of "Level1" one after another, as a player plays a level again: the kept best run of one
// run gives the next its ghost.
#include <memory>
#include <optional>
#include <vector>

#include "game/kept_ghosts.h"
#include "platform/components.h"
#include "platform/replay_input.h"
#include "tests/flow/level1_fixture.h"
#include "vehicle/ghost_bus.h"

// The driven bus and the ghost on one frame of a run.
struct GhostFrame {
    Vec3 bus;
    Quat bus_rotation;
    bool is_over = false;        // the level's ending had started
    std::optional<Vec3> ghost;  // while shown
    Quat ghost_rotation;
};

// A completed run of level number `level_number`, for keeping a path made up in a test.
inline RunOutcome completed_run(int level_number) { return {RunEnding::complete, level_number, 3, 60.0f, 0}; }

// A fresh start of the game (a store as `options` names it) holding `kept`, the gameplay scene of
// level index `level` with bus `bus` started: runs that start like this line up step for step.
inline std::unique_ptr<Engine> start_fresh(int level, int bus, const KeptGhosts& kept, EngineOptions options = {}) {
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->add_scene(scenes::kMainMenu1, scenes::kMainMenu1Index, [](Engine& e) { e.create("Menu Stand-in"); });
    kept_ghosts(*engine) = kept;
    engine->store().set_int(keys::kCurrentLevel, level);
    engine->store().set_int(keys::kSelectedBus, bus);
    engine->load_scene_now(scenes::kLevel1);
    step_frames(*engine, 1);
    return engine;
}

inline SceneObject* ghost_of(Engine& engine) {
    GhostBus* ghosts = engine.find_first<GhostBus>();
    return ghosts ? ghosts->ghost() : nullptr;
}

// Confirms the objective of the level on screen and lets the autopilot drive it to its end
// dialog, noting the bus and the ghost on every frame from the first the level runs; then the
// frames that keep the best run.
inline std::vector<GhostFrame> drive_to_the_end(Engine& engine, SceneObject& bus, float dt_s, float max_s = 400.0f) {
    engine.services().autopilot_on = true;
    EXPECT_TRUE(engine.press_button(*engine.find_by_name("OkButton")));
    std::vector<GhostFrame> frames;
    for (int frame = 0; frame < static_cast<int>(max_s / dt_s) && !GameplayScript::isGameComplete; ++frame) {
        engine.step(dt_s);
        GhostFrame seen{bus.position(), bus.rotation(), engine.services().play_over, std::nullopt, Quat()};
        if (SceneObject* ghost = ghost_of(engine); ghost && ghost->is_shown()) {
            seen.ghost = ghost->position();
            seen.ghost_rotation = ghost->rotation();
        }
        frames.push_back(seen);
    }
    step_frames(engine, 2, dt_s);  // the best run is kept the frame after the dialog
    engine.services().autopilot_on = false;
    return frames;
}

class GhostTest : public Level1Test {
protected:
    SceneObject& bus(int number = 1) { return object("Bus " + std::to_string(number)); }
    SceneObject* ghost() { return ghost_of(engine); }
    bool is_ghost_shown() {
        SceneObject* shown = ghost();
        return shown && shown->is_shown();
    }

    std::vector<GhostFrame> autopilot_run(int level, int bus_number = 1) {
        start_level(level, bus_number);
        return drive_to_the_end(engine, bus(bus_number), kDt_s);
    }

    // The run on a fresh start of the game that holds `kept` (a level's runs on one engine can
    // differ in their last bits, the physics world's history): for setting runs side by side
    // frame by frame. Leaves `kept` as the run left it.
    std::vector<GhostFrame> fresh_autopilot_run(int level, KeptGhosts& kept) {
        const std::unique_ptr<Engine> started = start_fresh(level, 1, kept);
        Engine& fresh = *started;
        SceneObject* driven = fresh.find_by_name("Bus 1");
        EXPECT_NE(driven, nullptr);
        if (!driven) return {};
        std::vector<GhostFrame> frames = drive_to_the_end(fresh, *driven, kDt_s);
        EXPECT_NE(fresh.find_by_name_quiet("GameCompleteDialog"), nullptr) << "completed";
        kept = kept_ghosts(fresh);
        return frames;
    }

    // The poses the running level's path holds so far.
    size_t kept_path_poses() {
        const RunTrackSource* source = engine.find_service<RunTrackSource>();
        return source ? source->run_track().samples().size() : 0;
    }

    const PoseTrack* kept_path(int level_number, int bus_number = 1) {
        return kept_ghosts(engine).find(level_number, bus_number);
    }
};
