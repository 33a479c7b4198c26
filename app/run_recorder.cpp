/*
 * Turns each run of the gameplay scene into a replay, kept in memory and, if folders are given,
 * saved. The recorder is driven by one call a frame: it compares the engine's count of scene loads
 * with the last one seen, snapshots the starting state when a gameplay scene appears, and closes
 * the run when its watch reports an end. The same watch class follows re-runs, so recorded and
 * replayed endings are judged by one rule.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "content/shipped_levels.h"
#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
// Indexes count from 0 and file names from 1: index 3 gives level04.toml.
std::string shipped_file_name(int level_index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level_index + 1);
    return name;
}

uint64_t hash_of_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return level_file_hash(bytes);
}

// "20270103-041502-level04-bus2.replay": sorts by when it was played.
std::string replay_file_name(const Replay& run) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the names in order when local time shifts for summer or winter.
    gmtime_r(&now, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-level%02d-bus%d.replay", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, run.level_index + 1, run.bus);
    return name;
}

// Two runs saved in one second keep both: the second gets "-2" and so on.
std::string unused_name(const std::filesystem::path& folder, const std::string& name) {
    // The 7 is the length of ".replay", so "a.replay" becomes "a-2.replay". If the folder cannot
    // be examined, exists() gives false and the loop ends; the save then reports any trouble.
    std::string candidate = name;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(folder / candidate, ignored); ++n)
        candidate = name.substr(0, name.size() - 7) + "-" + std::to_string(n) + ".replay";
    return candidate;
}
}  // namespace

std::filesystem::path level_file_path(const std::string& designer_file, int level_index) {
    if (!designer_file.empty()) return designer_file;
    const std::optional<std::filesystem::path> folder = levels_folder();
    // Without a levels folder the bare file name is used, relative to the working directory.
    return folder ? *folder / shipped_file_name(level_index) : std::filesystem::path(shipped_file_name(level_index));
}

std::string level_file_label(const std::string& designer_file, int level_index) {
    return designer_file.empty() ? shipped_file_name(level_index) : designer_file;
}

void LevelRunWatch::begin(Engine& engine) {
    controller_ = engine.find_first_quiet<GameplayScript>();
    scene_load_ = engine.scene_loads();
    outcome_ = {};
    ended_ = false;
}

// The load count is checked before the controller is read, so once the scene has changed the
// outcome stays as of the last frame. A restart builds a scene of the same name, which only the
// count reveals. After the end, further calls just return true.
bool LevelRunWatch::update(Engine& engine) {
    if (ended_) return true;
    if (engine.scene_loads() != scene_load_) {
        if (outcome_.ending == RunEnding::none) outcome_.ending = RunEnding::left;
        return ended_ = true;
    }
    if (GameplayScript* controller = controller_.get()) outcome_ = controller->outcome();
    return ended_ = outcome_.ending != RunEnding::none;
}

RunRecorder::RunRecorder(Engine& engine, RecordingOptions options) : engine_(engine), options_(std::move(options)) {}

// Finishing unhooks the input recorder from the engine, so the engine must still be alive here.
RunRecorder::~RunRecorder() {
    if (input_) finish();
}

// Samples are taken first so that a run ending on this frame has its last ones. The old run is
// finished before a new one begins, because beginning overwrites run_ and input_; on a restart
// both happen in this one call.
void RunRecorder::after_frame() {
    if (input_) take_new_track_samples();
    if (input_ && watch_.update(engine_)) finish();
    if (engine_.scene_loads() == scene_load_) return;
    scene_load_ = engine_.scene_loads();
    if (engine_.scene_name() == scenes::kLevel1) begin();
}

void RunRecorder::begin() {
    const SettingsStore& store = engine_.store();
    run_ = Replay{};
    run_.game_version = options_.game_version;
    // Levels are stored from 0 and buses from 1; clamping keeps odd stored values within the
    // game's range.
    run_.level_index = std::clamp(store.get_int(keys::kCurrentLevel, 0), 0, kLevelCount - 1);
    run_.bus = std::clamp(store.get_int(keys::kSelectedBus, 1), 1, kBusCount);
    run_.level_file = level_file_label(options_.designer_file, run_.level_index);
    run_.level_hash = hash_of_file(level_file_path(options_.designer_file, run_.level_index));
    run_.clock = engine_.clock_state();
    run_.store = store.entries();
    input_ = std::make_unique<InputRecorder>();
    // The engine gets a plain pointer while input_ owns the recorder, so finish() must clear it
    // before the reset.
    engine_.set_input_recorder(input_.get());
    watch_.begin(engine_);
}

// The path is copied as it grows, a sample or none a frame, so a run left from the pause menu
// keeps it although the scene, and the path's recorder with it, is gone when the run is finished.
void RunRecorder::take_new_track_samples() {
    const RunTrackSource* source = engine_.find_service<RunTrackSource>();
    if (!source) return;
    const std::vector<PoseSample>& samples = source->run_track().samples();
    // The number already copied is the index of the next: with 120 held and 121 in the source,
    // only index 120 is added.
    for (size_t i = run_.vehicle_track.samples().size(); i < samples.size(); ++i) run_.vehicle_track.add(samples[i]);
}

// A run that filled the input buffer still becomes the last run but is not written to disk.
// Fullness and frames are read before the input recorder is freed.
void RunRecorder::finish() {
    engine_.set_input_recorder(nullptr);
    const bool whole = !input_->is_full();
    run_.frames = input_->frames();
    input_.reset();
    run_.ending = watch_.outcome();
    last_run_ = std::move(run_);
    if (!options_.folders || !whole) return;
    const std::string name = unused_name(options_.folders->replays, replay_file_name(*last_run_));
    std::string error;
    if (!save_run_file(*options_.folders, options_.folders->replays, name, encode_replay(*last_run_), error))
        log_error("replay: " + (options_.folders->replays / name).string() + " could not be saved: " + error);
}

// The three hooks share one holder, so they can be copied and still reach the same recorder. The
// pointer from last_run is into that recorder: it goes stale at before_close, after which the hook
// returns nullptr.
RecorderHooks recorder_hooks(RecordingOptions options) {
    struct Held {
        RecordingOptions options;
        std::unique_ptr<RunRecorder> recorder;
    };
    auto held = std::make_shared<Held>(Held{std::move(options), nullptr});
    return {[held](Engine& engine) {
                if (!held->recorder) held->recorder = std::make_unique<RunRecorder>(engine, held->options);
                held->recorder->after_frame();
            },
            [held](Engine&) { held->recorder.reset(); },
            [held]() -> const Replay* { return held->recorder ? held->recorder->last_run() : nullptr; }};
}
