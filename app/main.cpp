// busdrive: the windowed game by default; --headless runs a script without a window.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/level_commands.h"
#include "app/number_text.h"
#include "app/replay_run.h"
#include "app/run_recorder.h"
#include "content/house_promotions.h"
#include "flow/pause_key_script.h"
#include "game/game_keys.h"
#include "game/kept_ghosts.h"
#include "platform/engine.h"
#include "platform/input_recorder.h"
#include "platform/log.h"
#include "platform/settings_store.h"

#ifdef BUSDRIVE_HAS_WINDOW
#include "app/watched_replay.h"
#include "platform/window/window_app.h"
#endif

namespace {
// Goes to stdout for --help and to stderr after an unknown option. The defaults and ranges in it
// are typed by hand, so a change to Arguments, kShortestFrame_s or kMostFrames has to be repeated
// here.
constexpr const char* kUsage =
    "usage: busdrive [options]\n"
    "  (no options)            play the game in a window\n"
    "  --headless              run a script without a window (needs --script)\n"
    "  --script FILE           the runner script, - for standard input\n"
    "  --store PATH            the settings store file (windowed default: the user's data directory;\n"
    "                          headless and screenshot default: a throw-away store in memory)\n"
    "  --dt SECONDS            headless frame time, 0.0001 to 1 (default 1/60)\n"
    "  --scene NAME            the first scene (default Splash)\n"
    "  --screenshot FILE       render --frames N frames of --scene in a window and save the last as PNG\n"
    "  --frames N              frames to render for --screenshot, 1 to 1000000 (default 60)\n"
    "  --press NAME            with --screenshot: press and release the named button after half the\n"
    "                          frames (repeatable; several are spread evenly over the frames)\n"
    "  --autopilot             the demo autopilot plays: it confirms each level's objective a moment\n"
    "                          after it shows and drives the level (also with --screenshot)\n"
    "  --level FILE            play this level file (first scene Level1), rebuilt whenever it is saved\n"
    "  --replay FILE           watch a recorded run in the window (Space pause, 1-4 speed 0.5x to 4x,\n"
    "                          C camera, arrows seek, Escape close); with --headless re-run it, print\n"
    "                          how it ended and exit 0 only when it ended as recorded (runs are kept\n"
    "                          in the replays folder beside the store)\n"
    "  --record FOLDER         with --headless: save each level run there as a replay\n"
    "  --map FILE --out PNG    draw a top-down map of a level file\n"
    "  --fullscreen            start in full screen\n"
    "  --quality low|high|auto rendering quality (default: $BUSDRIVE_QUALITY, else auto: low on a\n"
    "                          software renderer, high on a GPU; F8 switches while playing)\n"
    "  --version               the game's version\n"
    "  --help                  this text\n";

// At this frame time the longest wait, 86400 seconds, takes 864,000,000 frames, which stays under
// the 2^31-1 that the runner holds its counts to.
constexpr float kShortestFrame_s = 0.0001f;  // below this, a day of script time overflows frame counts
constexpr int kMostFrames = 1000000;

// Filled by parse_arguments; an option that isn't given keeps the default here. For the text
// options empty means not given, and main picks its branch by testing for that.
struct Arguments {
    bool headless = false;
    bool fullscreen = false;
    bool autopilot = false;
    std::string script;
    std::string store;
    std::string scene;  // empty: Splash, or Level1 with --level
    std::string level;
    std::string replay;
    std::string record;
    std::string map;
    std::string out;
    std::string screenshot;
    // Kept in the order given on the command line, one entry for each --press.
    std::vector<std::string> presses;
    std::string quality;
    float dt_s = 1.0f / 60.0f;
    int frames = 60;
};

// Both ends of the range are accepted. On a refusal the error is printed here and dt_s keeps its
// old value, so the caller has only to return false.
bool parse_dt(const char* text, float& dt_s) {
    const auto parsed = parse_whole_float(text);
    if (parsed && *parsed >= kShortestFrame_s && *parsed <= 1.0f) {
        dt_s = *parsed;
        return true;
    }
    std::cerr << "busdrive: --dt " << escape_text(text) << " is not a number of seconds from 0.0001 to 1\n";
    return false;
}

bool parse_frames(const char* text, int& frames) {
    // The bounds go to both the parser and the error text, so the message can't drift from what is
    // accepted.
    const auto parsed = parse_whole_int(text, 1, kMostFrames);
    if (parsed) {
        frames = static_cast<int>(*parsed);
        return true;
    }
    std::cerr << "busdrive: --frames " << escape_text(text) << " is not " << int_range_text(1, kMostFrames) << "\n";
    return false;
}

// Reads from left to right and stops at the first problem. A repeated option overwrites its
// earlier value, except --press, which adds to a list. --help and --version exit on the spot, so
// options after them are not looked at, while a bad option before them still fails.
bool parse_arguments(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--script
        // --headless" names a file called --headless. Gives null when the option is the last
        // argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg == "--version") {
            std::cout << "busdrive " BUSDRIVE_VERSION "\n";
            std::exit(0);
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--autopilot") {
            out.autopilot = true;
        } else if (arg == "--script" || arg == "--store" || arg == "--scene" || arg == "--screenshot" ||
                   arg == "--dt" || arg == "--frames" || arg == "--press" || arg == "--level" || arg == "--map" ||
                   arg == "--out" || arg == "--quality" || arg == "--replay" || arg == "--record") {
            const char* text = value();
            if (!text) {
                std::cerr << "busdrive: " << arg << " needs a value\n";
                return false;
            }
            // --dt and --frames are the two whose text can be refused. Their conditions do the
            // storing and turn true only on failure, so a good value simply falls out of the
            // chain.
            if (arg == "--script") out.script = text;
            else if (arg == "--store") out.store = text;
            else if (arg == "--scene") out.scene = text;
            else if (arg == "--screenshot") out.screenshot = text;
            else if (arg == "--press") out.presses.push_back(text);
            else if (arg == "--quality") out.quality = text;
            else if (arg == "--level") out.level = text;
            else if (arg == "--replay") out.replay = text;
            else if (arg == "--record") out.record = text;
            else if (arg == "--map") out.map = text;
            else if (arg == "--out") out.out = text;
            else if (arg == "--dt" && !parse_dt(text, out.dt_s)) return false;
            else if (arg == "--frames" && !parse_frames(text, out.frames)) return false;
        } else {
            std::cerr << "busdrive: unknown option " << escape_text(arg) << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

// A script is a readable regular file, or - for standard input.
bool check_script(const std::string& path) {
    if (path == "-") return true;
    struct stat info {};
    // stat also succeeds on a file the user may not read, hence the separate access call. Checking
    // here lets main answer a bad path with exit code 2 before an engine is built; run_headless
    // looks again when it opens the file.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0) return true;
    std::cerr << "busdrive: --script " << escape_text(path) << " is not a readable file\n";
    return false;
}

#ifdef BUSDRIVE_HAS_WINDOW
// Runs on a store on disk are kept beside it, a throw-away store's in memory only (for the
// Replay button). Watching a replay file records nothing and leaves the player's store alone.
void add_recording(WindowOptions& options, const Arguments& args) {
    // Call this once store_path and on_engine_ready are final: the folders are derived from the
    // one, and the other is wrapped as it stands at that moment.
    if (!args.replay.empty()) {
        options.store_path.clear();
        options.watch_only = [path = args.replay] { return watch_replay_file(path, BUSDRIVE_VERSION); };
        return;
    }
    RecordingOptions recording{BUSDRIVE_VERSION, args.level, {}};
    // Without a store on disk the folders stay unset, and the ghosts' hook below is not added
    // either.
    if (!options.store_path.empty()) recording.folders = run_folders_beside(options.store_path);
    // The best runs' ghosts are kept in the same place, beside the store, for later starts.
    if (recording.folders)
        options.on_engine_ready = [ready = options.on_engine_ready, folders = *recording.folders](Engine& engine) {
            // The earlier hook was copied into this one before being replaced. It runs first, so
            // the store is set up before the ghosts are dealt with.
            if (ready) ready(engine);
            kept_ghosts(engine).keep_in(folders);
        };
    // Moves recording away, so the folders had to be read from it above.
    const RecorderHooks hooks = recorder_hooks(std::move(recording));
    options.after_frame = hooks.after_frame;
    options.before_close = hooks.before_close;
    options.last_run = last_run_to_watch(hooks);
}
#endif

// SIGTERM and SIGINT end a headless run between frames, so the store is written and closed as on
// a normal end. (The window's event loop gets them as a quit from SDL.) No SA_RESTART: a script
// read from standard input wakes from its wait.
void stop_on_signals() {
    // Zeroed at the start, so no flag is set, SA_RESTART included.
    struct sigaction action {};
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // that sigaction takes.
    action.sa_handler = [](int signal_number) { stop_headless_run(signal_number); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
}  // namespace

// Exit code 2 stands for a command line that can't be used, and 1 for a run or a file that failed.
// The order of the tests sets which option wins: a map comes before a replay, and a headless
// replay before a script.
int main(int argc, char** argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) return 2;
    if (!args.map.empty()) return draw_level_map_command(args.map, args.out);
    // Returns before the --script check, so a headless replay needs no script. Without --headless
    // the replay option is picked up later by add_recording.
    if (!args.replay.empty() && args.headless) return replay_headless(args.replay, BUSDRIVE_VERSION);
    LevelPlay level(args.level);
    // Comes before on_engine_ready() and before_frame() are asked for below, as both depend on the
    // watch it creates.
    if (!level.start(args.headless)) return 1;
    // A --scene from the command line wins; otherwise --level moves the start from the splash to
    // the first level.
    if (args.scene.empty()) args.scene = args.level.empty() ? scenes::kSplash : scenes::kLevel1;
    if (args.headless) {
        if (args.script.empty()) {
            std::cerr << "busdrive: --headless needs --script FILE\n";
            return 2;
        }
        if (!check_script(args.script)) return 2;
        // Installed before the engine is built, so a signal that arrives during the setup is
        // remembered and ends the run at its first check. Windowed runs never get here and keep
        // SDL's handling.
        stop_on_signals();
        RunnerOptions runner;
        runner.script_path = args.script;
        runner.store_path = args.store;
        runner.dt_s = args.dt_s;
        runner.first_scene = args.scene;
        // The before_frame hook has no place in a headless run, so the level file is read once and
        // later saves of it are not picked up.
        runner.on_engine_ready = level.on_engine_ready();
        RecordingOptions recording{BUSDRIVE_VERSION, args.level, {}};
        // One folder serves for both members. Without --record the folders stay unset, yet the
        // recorder's hooks are installed all the same.
        if (!args.record.empty()) recording.folders = RunFolders{args.record, args.record};
        const RecorderHooks hooks = recorder_hooks(std::move(recording));
        runner.after_frame = hooks.after_frame;
        runner.before_close = hooks.before_close;
        return run_headless(runner);
    }
#ifdef BUSDRIVE_HAS_WINDOW
    WindowOptions options;
    options.first_scene = args.scene;
    // A designer's run starts from a fresh store, as a screenshot run does, unless told otherwise.
    options.store_path = args.store.empty() && args.level.empty() ? SettingsStore::default_path() : args.store;
    // Marks the keys first and lets the level file prepare the store second, the order the
    // headless Runner keeps in its constructor.
    options.on_engine_ready = [ready = level.on_engine_ready()](Engine& engine) {
        mark_per_frame_keys(engine.store());
        if (ready) ready(engine);
    };
    // Empty without --level; otherwise it polls the level file, which is how a save gets into the
    // running game.
    options.before_frame = level.before_frame();
    options.fullscreen = args.fullscreen;
    options.autopilot = args.autopilot;
    options.autopilot_start_button = names::kObjectiveOk;
    options.frames = args.frames;
    options.on_focus_lost = [](Engine& engine) {
        // The loss of focus is recorded before the pause it leads to, so a recording has the cause
        // ahead of its effect. The flush comes last, to take in what pausing may have written as
        // well as the per-frame keys that the store holds back.
        if (InputRecorder* recorder = engine.input_recorder()) recorder->record_focus_lost();
        pause_running_level(engine);
        engine.store().flush();  // the player may not come back
    };
    // Left unset without the option. The text is judged here, past the headless branch, as quality
    // matters only where something is drawn.
    if (!args.quality.empty()) {
        options.quality = parse_quality(args.quality);
        if (!options.quality) {
            std::cerr << "busdrive: --quality must be low, high or auto\n";
            return 2;
        }
    }
    options.promotions = house_promotions();
    // Every scene but the splash is reached through the main menu, which puts the banner up.
    options.banner = !args.scene.empty() && args.scene != scenes::kSplash;
    if (!args.screenshot.empty()) {
        // A picture for tests and docs starts from a fresh store unless told otherwise, and
        // leaves the player's own progress alone.
        options.store_path = args.store;
        options.screenshot_path = args.screenshot;
        options.press_buttons = args.presses;
        // Has to follow the change of store_path above. With the default path still in place, the
        // recording folders would be set up beside the player's own store.
        add_recording(options, args);
        return save_screenshot_run(options);
    }
    add_recording(options, args);
    return run_windowed(options);
#else
    std::cerr << "busdrive: built without a window; use --headless\n";
    return 2;
#endif
}
