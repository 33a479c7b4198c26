/*
 * Re-runs a recorded level and judges whether it ends as it did before. The headless run reads the
 * file, asks for a refusal, then steps a driver on a new engine until it is done and compares the
 * two endings. The driver's constructor restores the starting state and each step feeds in one
 * frame's input. The driver holds engine and replay by reference, so both must outlive it.
 */
#include "app/replay_run.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "app/game_setup.h"
#include "content/shipped_levels.h"
#include "flow/pause_key_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
// Level index 3 has the label level04.toml; any other recorded name is taken as the path of a
// designer's file.
bool is_designer_file(const Replay& replay) { return replay.level_file != level_file_label("", replay.level_index); }

std::string designer_file(const Replay& replay) { return is_designer_file(replay) ? replay.level_file : std::string(); }

// A button that is not found, or does not take the press, adds a problem line and the re-run goes
// on. Frames count from 1 in that line, so index 0 reads as frame 1.
void press(Engine& engine, const ReplayEvent& event, size_t frame, std::vector<std::string>& problems) {
    SceneObject* button = find_object_path(engine, event.button_path);
    const bool down = event.kind == ReplayEvent::Kind::press;
    const bool took = button && (down ? engine.press_button(*button) : engine.release_button(*button));
    if (!took)
        problems.push_back("frame " + std::to_string(frame + 1) + ": the button \"" + escape_text(event.button_path) +
                           "\" could not be " + (down ? "pressed" : "released") + " as recorded");
}
}  // namespace

// The version is compared first, before the level file is touched. The first check that fails
// gives the line.
std::string replay_refusal(const Replay& replay, const std::string& path, const std::string& game_version) {
    const std::string name = escape_text(path);
    if (replay.game_version != game_version)
        return name + ": recorded by busdrive " + escape_text(replay.game_version) + "; this is busdrive " + game_version +
               ", which may play it differently";
    const std::filesystem::path level = level_file_path(designer_file(replay), replay.level_index);
    std::ifstream file(level, std::ios::binary);
    if (!file) return name + ": its level file " + escape_text(level.string()) + " cannot be read";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    if (level_file_hash(bytes) != replay.level_hash)
        return name + ": recorded on another version of " + escape_text(replay.level_file) + " (the level file has changed since)";
    return "";
}

// The order matters: the store is filled before the settings are loaded from it, and the level
// file and clock are in place before the scene is built. The watch begins last because it looks up
// the controller in the built scene.
ReplayDriver::ReplayDriver(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {
    SettingsStore& store = engine.store();
    mark_per_frame_keys(store);
    for (const SettingsStore::Entry& entry : replay.store) {
        if (entry.is_float) store.set_float(entry.key, entry.float_value);
        else store.set_int(entry.key, entry.int_value);
    }
    engine.services().settings.load(store);
    if (is_designer_file(replay)) play_level_file(load_level_file(replay.level_file).plan);
    else play_shipped_levels();
    engine.restore_clock(replay.clock);
    engine.load_scene_now(scenes::kLevel1);
    watch_.begin(engine);
}

// Presses first, then the held input: a press handler that sets the held input (an on-screen
// pedal) had done so before the recorded frame began.
void ReplayDriver::apply_events(const ReplayFrame& frame) {
    for (const ReplayEvent& event : frame.events) {
        if (event.kind == ReplayEvent::Kind::focus_lost) pause_running_level(engine_);
        else press(engine_, event, next_, problems_);
    }
}

bool ReplayDriver::step() {
    if (is_done()) return false;
    const ReplayFrame& frame = replay_.frames[next_];
    // Events go in while next_ is still this frame's index, which their problem lines use.
    apply_events(frame);
    PlatformServices& services = engine_.services();
    services.held_drive = frame.drive;
    services.autopilot_on = frame.autopilot_on;
    services.set_keys(frame.keys);
    engine_.step(frame.dt_s);
    ++next_;
    // The watch looks after the engine step, so the frame that ends the run is itself run and
    // counted.
    ended_ = watch_.update(engine_);
    return true;
}

int replay_headless(const std::string& path, const std::string& game_version) {
    const ReplayRead read = read_replay(path);
    if (!read.replay) {
        std::cerr << "busdrive: " << read.error << "\n";
        return 1;
    }
    const Replay& replay = *read.replay;
    if (const std::string refusal = replay_refusal(replay, path, game_version); !refusal.empty()) {
        std::cerr << "busdrive: " << refusal << "\n";
        return 1;
    }
    // Declared outside the block because the driver and engine are gone at its end; these copies
    // are what gets compared and printed.
    RunOutcome outcome;
    std::vector<std::string> problems;
    {
        const QuietLog quiet;  // the re-run's own lines were said when it was played
        Engine engine;
        ReplayDriver driver(engine, replay);
        while (driver.step()) {
        }
        outcome = driver.outcome();
        problems = driver.problems();
    }
    for (const std::string& problem : problems) std::cerr << "busdrive: " << escape_text(path) << ": " << problem << "\n";
    if (ends_alike(outcome, replay.ending)) {
        std::cout << outcome_text(outcome) << "\n";
        return 0;
    }
    const float apart_m = glm::distance(outcome.bus_position, replay.ending.bus_position);
    std::cout << "recorded: " << outcome_text(replay.ending) << "\nre-run:   " << outcome_text(outcome) << ", the bus "
              << format_float(apart_m) << " m from where it stood\n";
    return 1;
}
