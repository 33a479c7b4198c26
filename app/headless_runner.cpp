/*
 * Plays a script against an engine that lives as long as the Runner holding it. run_headless reads
 * a line, run_line looks its first word up in a table of steps, and steps that let game time pass
 * end up in step(), where one frame runs. The first scene is built by the first command that needs
 * one. A bad line travels as a ScriptError and ends the run with exit code 1; a signal leaves its
 * number in g_stop_signal, which check_stop turns into a Stopped. Log lines reach stdout through a
 * sink that the Runner installs and takes out again.
 */
#include "app/headless_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "app/game_setup.h"
#include "app/number_text.h"
#include "app/script_lines.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/input_recorder.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/window/ui_layout.h"

namespace {

// The message holds no line number, because the commands don't know theirs; run_headless catches
// the error around each line and puts the number in front.
struct ScriptError {
    std::string message;
};

// No script waits longer than this much game time in one command (a day).
constexpr float kLongestWait_s = 86400.0f;
// Points tried across a button, per side, when asking whether a pointer could reach it.
constexpr int kReachSamples = 9;

// The signal that asked the run to stop, 0 while none has.
std::atomic<int> g_stop_signal{0};

// Kept apart from ScriptError so that it passes through the per-line catch in run_headless and
// reaches the outer one, which picks the exit code from the signal.
struct Stopped {
    int signal_number;
};

// Runs before each script line and before each engine step, so even a wait of a whole day of game
// time ends within one frame of the signal.
void check_stop() {
    if (const int signal_number = g_stop_signal.load()) throw Stopped{signal_number};
}

// Raises a flag for as long as it lives.
struct WatchingLog {
    explicit WatchingLog(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs when a wait ends in an exception too, so a timed-out until-log leaves no collecting
    // switched on.
    ~WatchingLog() { flag_ = false; }
    bool& flag_;
};

// Any run of whitespace separates words, so a blank line gives an empty list. Quotes mean nothing
// here: "A B" in quotes still comes out as two words, each with one quote mark.
std::vector<std::string> split_words(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> out;
    for (std::string word; words >> word;) out.push_back(word);
    return out;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to cut from; substr would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Writes value on success and leaves it as it was otherwise, so a caller's default survives a
// failed parse.
bool parse_float(const std::string& text, float& value) {
    const auto parsed = parse_whole_float(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// A 32-bit int, or a ScriptError that names the accepted range.
int parse_int_or_throw(const std::string& text, const std::string& usage, int64_t low = std::numeric_limits<int32_t>::min(),
                       int64_t high = std::numeric_limits<int32_t>::max()) {
    const auto parsed = parse_whole_int(text, low, high);
    if (!parsed) throw ScriptError{usage + "; " + quote_if_needed(text) + " is not " + int_range_text(low, high)};
    // The cast loses nothing while low and high lie within int, as the defaults do; a caller that
    // passes a wider range would break that.
    return static_cast<int>(*parsed);
}

float parse_float_or_throw(const std::string& text, const std::string& usage) {
    float value = 0.0f;
    if (!parse_float(text, value)) throw ScriptError{usage + "; " + quote_if_needed(text) + " is not a finite decimal number"};
    return value;
}

// A held stick or pedal: -1 to 1, refused outside rather than clamped, so a typo shows.
float parse_axis_or_throw(const std::string& text, const std::string& usage) {
    const float value = parse_float_or_throw(text, usage);
    if (value < -1.0f || value > 1.0f) throw ScriptError{usage + "; " + quote_if_needed(text) + " is not from -1 to 1"};
    return value;
}


// Frames of `dt_s` that cover `seconds`, held to 2^31-1 however small the frame time.
long frames_for(double seconds, float dt_s) {
    // The small margin keeps rounding in dt_s from adding a frame. A frame time of 0.01 is stored
    // as a float slightly below it, so 1 second divides to about 100.000002, which ceil alone
    // would make 101; less 0.0001 it gives 100.
    const double frames = std::ceil(seconds / dt_s - 1e-4);
    // Clamped while still a double, since converting one that is out of range for the integer type
    // is undefined. Zero seconds comes to ceil(-0.0001) and so to 0 frames.
    return static_cast<long>(std::clamp(frames, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}


// "NAME [MAXSECONDS]": the rest of the line less a trailing number; "\"NAME 1\" [MAXSECONDS]" when
// the name itself ends in a number.
void parse_target(const std::string& rest, std::string& target, float& limit_s) {
    std::string text = trim(rest);
    // The limit in seconds when the line gives none.
    limit_s = 60.0f;
    if (!text.empty() && text.front() == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string::npos) throw ScriptError{"unclosed quote"};
        // Quoted text is taken as it stands, outer spaces included, up to the next quote; there is
        // no escape for a quote inside it.
        target = text.substr(1, close - 1);
        const auto tail = split_words(text.substr(close + 1));
        if (tail.size() > 1) throw ScriptError{"expected a time limit after the quoted text"};
        if (tail.size() == 1) limit_s = parse_float_or_throw(tail[0], "expected a time limit after the quoted text");
        return;
    }
    // The text is already trimmed, so the last space stands before the last word. "Race 2 30"
    // gives the name "Race 2" and 30 seconds, while "Level 1" gives "Level" and 1 second, which is
    // why such a name needs quotes. A number on its own, with no space before it, stays a name.
    const size_t last_space = text.find_last_of(' ');
    float number = 0.0f;
    if (last_space != std::string::npos && parse_float(text.substr(last_space + 1), number)) {
        limit_s = number;
        text = text.substr(0, last_space);
    }
    target = trim(text);
    if (target.empty()) throw ScriptError{"expected a name"};
}

class Runner {
public:
    // The engine is built before the sink goes in, so what it logs while being constructed goes to
    // the former sink. The keys are marked before on_engine_ready runs, so the hook meets a store
    // that already knows which keys to write behind.
    explicit Runner(const RunnerOptions& options) : options_(options), engine_(EngineOptions{options.store_path, nullptr}) {
        // The sink captures this, so it must be taken out before the Runner's members go; the
        // destructor does that with the sink returned here.
        previous_sink_ = set_debug_sink([this](std::string_view line) {
            std::cout << line << '\n';
            if (watching_log_) recent_log_.emplace_back(line);
        });
        // Replaced by one that does nothing, so a scripted button press can open nothing outside
        // the run.
        engine_.services().opener = [](const std::string&) {};
        mark_per_frame_keys(engine_.store());
        if (options.on_engine_ready) options.on_engine_ready(engine_);
    }
    ~Runner() {
        // The hook still gets a whole engine: the members are destroyed after this body.
        if (options_.before_close) options_.before_close(engine_);
        std::cout.flush();
        // Must come before the members are destroyed. recent_log_ goes before engine_, so a line
        // logged while the engine closes would otherwise be handed to a sink that uses a dead
        // vector.
        set_debug_sink(std::move(previous_sink_));
    }

    void run_line(const std::string& raw_line);
    // Asked once before the first line, because ensure_started loads the scene by name without a
    // check of its own.
    bool has_first_scene() const { return engine_.scene_info(options_.first_scene) != nullptr; }

private:
    // A script line split up: its words (the command first) and the text after the command.
    struct Line {
        std::vector<std::string> words;
        // Button names, scene names and log texts may hold spaces, so press, release and the until
        // commands read this instead of words.
        std::string rest;
    };
    using Command = void (Runner::*)(const Line&);
    // Each command's step, by its name.
    static const std::map<std::string, Command, std::less<>>& commands();
    void frames(const Line& line);
    void seconds(const Line& line);
    void until_scene(const Line& line);
    void until_log(const Line& line);
    void call(const Line& line) { call(line.words); }
    void press(const Line& line);
    void key(const Line& line);
    void set_int(const Line& line);
    void set_float(const Line& line);
    void ads(const Line& line) { ads(line.words); }
    void drive(const Line& line);
    void autopilot(const Line& line);
    void print(const Line& line);

    void ensure_started();
    void not_input(const std::string& what);
    void advance_frames(long count);
    void step();
    void advance_until(const std::function<bool()>& done, float limit_s, const std::string& what);
    void call(const std::vector<std::string>& words);
    void press(const std::string& name, bool press);
    void check_reachable(const UiButton& button, const std::string& name) const;
    void print(const std::string& what);
    void print_tree(const SceneObject& object, int depth);
    void print_fields();
    void ads(const std::vector<std::string>& words);
    ScriptedAds& scripted();

    // A copy, so the hooks and the frame time stay valid up to the destructor whatever happens to
    // the caller's object.
    RunnerOptions options_;
    Engine engine_;
    LogSink previous_sink_;
    bool started_ = false;
    // Counts up only when a budget is set; the test in step() stops before the increment
    // otherwise.
    long frames_run_ = 0;
    bool watching_log_ = false;  // lines are kept only while an until-log waits for one
    std::vector<std::string> recent_log_;
};

// Does its work once, on the first call. set-int and set-float don't come through here, so store
// lines at the top of a script take effect before the first scene is built.
void Runner::ensure_started() {
    if (started_) return;
    started_ = true;
    engine_.load_scene_now(options_.first_scene);
    if (options_.after_frame) options_.after_frame(engine_);
}

// A quit asked for by the game ends the loop early and is no error; the script goes on with its
// next line. A count of 0 runs no frame but still starts the first scene.
void Runner::advance_frames(long count) {
    ensure_started();
    for (long i = 0; i < count && !engine_.services().is_quit_requested(); ++i) step();
}

void Runner::step() {
    check_stop();
    // Tested before the frame runs: with a budget of 100, frames 1 to 100 are stepped and the
    // attempt at the 101st throws.
    if (options_.frame_budget > 0 && ++frames_run_ > options_.frame_budget) throw ScriptError{"the run's frame budget is spent"};
    engine_.step(options_.dt_s);
    if (options_.after_frame) options_.after_frame(engine_);
}

// A line that changes the game other than through its input cannot be recorded.
void Runner::not_input(const std::string& what) {
    if (InputRecorder* recorder = engine_.input_recorder()) recorder->give_up("the script's " + what + " is not input");
}

// The condition is asked before the first step and again after each one, so one that already holds
// costs no frame. With a limit of 1 second at 1/60 that makes up to 60 steps and 61 questions.
void Runner::advance_until(const std::function<bool()>& done, float limit_s, const std::string& what) {
    if (limit_s < 0.0f || limit_s > kLongestWait_s) throw ScriptError{"a time limit must be 0 to 86400 seconds"};
    ensure_started();
    // At least one frame, so a limit of 0 means "now or after the next frame".
    const long max_frames = std::max(1L, frames_for(limit_s, options_.dt_s));
    for (long i = 0; i <= max_frames; ++i) {
        if (done()) return;
        // After the last allowed step the condition has just been asked once more, so nothing is
        // left to wait for. A requested quit ends the wait in the same way and with the same
        // message.
        if (i == max_frames || engine_.services().is_quit_requested()) break;
        step();
    }
    throw ScriptError{"timed out after " + format_float(limit_s) + " s waiting for " + what};
}

void Runner::call(const std::vector<std::string>& words) {
    if (words.size() < 2 || words.size() > 3) throw ScriptError{"usage: call Class.Operation [INT]"};
    // Splits at the first dot, so anything after a second dot belongs to the operation's name and
    // fails the lookup under that name.
    const size_t dot = words[1].find('.');
    if (dot == std::string::npos) throw ScriptError{"usage: call Class.Operation [INT]"};
    const std::string class_name = words[1].substr(0, dot);
    const std::string op_name = words[1].substr(dot + 1);
    // Class, operation and argument are all checked before ensure_started, so a mistyped line is
    // refused without building a scene or giving up the recording. An argument left out is passed
    // as 0.
    const KindInfo* kind = find_kind(class_name);
    if (!kind) throw ScriptError{"unknown class " + quote_if_needed(class_name)};
    const Operation* op = kind->find_operation(op_name);
    if (!op) throw ScriptError{class_name + " has no operation " + quote_if_needed(op_name)};
    const int argument = words.size() == 3 ? parse_int_or_throw(words[2], "usage: call Class.Operation [INT]") : 0;
    ensure_started();
    not_input("\"call\" line");
    Behaviour* target = engine_.find_first_of_kind(class_name);
    if (!target) throw ScriptError{"no shown object carries " + class_name};
    op->run(*target, argument);
}

void Runner::press(const std::string& name, bool down) {
    ensure_started();
    SceneObject* object = engine_.find_by_name_quiet(name);
    const UiButton* button = object ? object->get<UiButton>() : nullptr;
    if (!button) throw ScriptError{"no shown button named \"" + escape_text(name) + "\""};
    // Only a press has to be reachable. By the time of the release a dialog opened by the press
    // may lie over the button, and the release must still get through.
    if (down) check_reachable(*button, name);
    const bool done = down ? engine_.press_button(*object) : engine_.release_button(*object);
    if (!done) throw ScriptError{"button \"" + escape_text(name) + "\" cannot be " + (down ? "pressed" : "released") + " now"};
}

// A press the window would never deliver (another button covers every point of this one, as a
// dialog's press blocker does) is refused, at the reference screen size.
void Runner::check_reachable(const UiButton& button, const std::string& name) const {
    if (!button.is_visible() || !button.interactable) return;  // press_button refuses these itself
    const UiLayout layout = UiLayout::for_window(kReferenceScreen);
    const ScreenRect rect = layout.place(button.rect);
    const UiButton* cover = nullptr;
    for (int row = 0; row < kReachSamples; ++row)
        for (int column = 0; column < kReachSamples; ++column) {
            // Samples lie at the middle of a 9 by 9 grid of cells: along one side at 0.5/9 =
            // 0.056, then on to 4.5/9 = 0.5 and 8.5/9 = 0.944 of the width. The exact edges are
            // not tried.
            const Vec2 along{(column + 0.5f) / kReachSamples, (row + 0.5f) / kReachSamples};
            const UiButton* hit = button_at(engine_, layout, rect.min + along * rect.size());
            // One free point is enough, so a button that is partly covered still counts as
            // reachable.
            if (hit == &button) return;
            // Keeps the first button found in the way, which is the one the error names.
            if (hit && !cover) cover = hit;
        }
    // With no other button hit at any point, the rectangle is taken to lie outside the screen.
    const std::string by = cover ? " is covered by \"" + escape_text(cover->object().name()) + "\"" : " is off the screen";
    throw ScriptError{"button \"" + escape_text(name) + "\"" + by + "; no pointer can press it"};
}

ScriptedAds& Runner::scripted() {
    ScriptedAds* ads = engine_.scripted_ads();
    if (!ads) throw ScriptError{"the advertising service is not scriptable"};
    return *ads;
}

void Runner::ads(const std::vector<std::string>& words) {
    if (words.size() != 3) throw ScriptError{"usage: ads interstitial|rewarded yes|no, ads watch complete|skip"};
    const std::string& which = words[1];
    const std::string& value = words[2];
    // The first word decides which values are allowed, so "ads watch yes" falls through to the
    // usage error and changes nothing.
    if ((which == "interstitial" || which == "rewarded") && (value == "yes" || value == "no")) {
        (which == "interstitial" ? scripted().interstitial_available : scripted().rewarded_available) = value == "yes";
    } else if (which == "watch" && (value == "complete" || value == "skip")) {
        scripted().next_video_watched = value == "complete";
    } else {
        throw ScriptError{"usage: ads interstitial|rewarded yes|no, ads watch complete|skip"};
    }
}

// Writes one line for the object, then its children one level deeper, so the output is depth first
// with two spaces per level. Components that aren't behaviours are left out. A line may read "
// Door [exit] shown Opener(disabled)".
void Runner::print_tree(const SceneObject& object, int depth) {
    std::string line(depth * 2, ' ');
    line += escape_text(object.name());
    if (!object.tag().empty()) line += " [" + object.tag() + "]";
    line += object.is_shown_self() ? " shown" : " hidden";
    for (const auto& component : object.components())
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            line += " " + behaviour->kind().name + (behaviour->is_enabled() ? "" : "(disabled)");
    std::cout << line << '\n';
    for (const SceneObject* child : object.children()) print_tree(*child, depth + 1);
}

// Every registered field of every behaviour on an object shown in the scene, in scene order.
void Runner::print_fields() {
    engine_.for_each_object([](SceneObject& object) {
        // Fields of hidden objects are skipped, whereas print_tree lists those objects and marks
        // them.
        if (!object.is_shown()) return;
        for (const auto& component : object.components()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
            if (!behaviour) continue;
            for (const FieldInfo& field : behaviour->kind().fields)
                std::cout << "field " << object.name() << ": " << behaviour->kind().name << '.' << field.name << ' '
                          << field.print(*behaviour) << '\n';
        }
    });
}

// Does not start the game, so "print store" as a script's first line shows the store as it was
// before the first scene ran.
void Runner::print(const std::string& what) {
    if (what == "store") {
        for (const auto& entry : engine_.store().entries())
            std::cout << "store " << quote_if_needed(entry.key) << (entry.is_float ? " float " : " int ")
                      << (entry.is_float ? format_float(entry.float_value) : std::to_string(entry.int_value)) << '\n';
    } else if (what == "statics") {
        for (const auto& [name, kind] : kind_table())
            for (const auto& shared : kind->shared_values)
                std::cout << "static " << name << '.' << shared.name << ' ' << shared.print() << '\n';
    } else if (what == "scene") {
        std::cout << "scene " << engine_.scene_name() << '\n';
    } else if (what == "timescale") {
        std::cout << "timescale " << format_float(engine_.time().time_scale) << '\n';
    } else if (what == "texts") {
        engine_.for_each_object([](SceneObject& object) {
            if (auto* text = object.get<UiText>(); text && text->is_visible())
                std::cout << "text " << escape_text(object.name()) << ": " << escape_text(text->text) << '\n';
        });
    } else if (what == "tree") {
        for (const SceneObject* root : engine_.roots()) print_tree(*root, 0);
    } else if (what == "fields") {
        print_fields();
    } else {
        throw ScriptError{"usage: print store|statics|scene|timescale|texts|tree|fields"};
    }
    // Flushed after each print command, so a program reading stdout through a pipe gets the answer
    // without waiting for the buffer to fill.
    std::cout.flush();
}

const std::map<std::string, Runner::Command, std::less<>>& Runner::commands() {
    // Several steps share their name with a helper that takes other parameters; the Command type
    // of the map's values picks the overload taking a Line. press and release share one step,
    // which looks at the command word to tell them apart.
    static const std::map<std::string, Command, std::less<>> kCommands = {
        {"frames", &Runner::frames},       {"seconds", &Runner::seconds},     {"until-scene", &Runner::until_scene},
        {"until-log", &Runner::until_log}, {"call", &Runner::call},           {"press", &Runner::press},
        {"release", &Runner::press},       {"key", &Runner::key},             {"set-int", &Runner::set_int},
        {"set-float", &Runner::set_float}, {"ads", &Runner::ads},             {"drive", &Runner::drive},
        {"autopilot", &Runner::autopilot}, {"print", &Runner::print},
    };
    return kCommands;
}

void Runner::run_line(const std::string& raw_line) {
    // Comes before the test for comments, so a control byte is refused in a comment line as well.
    if (const auto byte = control_byte(raw_line)) {
        throw ScriptError{"the line holds the control byte " + escape_text(std::string(1, static_cast<char>(*byte)))};
    }
    const size_t first = raw_line.find_first_not_of(" \t\r");
    if (first == std::string::npos || raw_line[first] == '#') return;
    const std::string text = without_comment(raw_line);
    Line line{split_words(text), ""};
    // Guards words[0] below, should nothing be left once the comment is cut off.
    if (line.words.empty()) return;
    const std::string& command = line.words[0];
    // The command is the first word, so find stops at the word itself even if it occurs again
    // later. "press Start Game" gives the words press, Start and Game, and the rest "Start Game".
    line.rest = trim(text.substr(text.find(command) + command.size()));
    const auto found = commands().find(command);
    if (found == commands().end()) throw ScriptError{"unknown command \"" + escape_text(command) + "\""};
    (this->*found->second)(line);
}

void Runner::frames(const Line& line) {
    if (line.words.size() != 2) throw ScriptError{"usage: frames N"};
    // The lower bound of 0 refuses negative counts with the usage text.
    advance_frames(parse_int_or_throw(line.words[1], "usage: frames N", 0));
}

void Runner::seconds(const Line& line) {
    const char* usage = "usage: seconds S (0 to 86400)";
    if (line.words.size() != 2) throw ScriptError{usage};
    const float seconds = parse_float_or_throw(line.words[1], usage);
    if (seconds < 0 || seconds > kLongestWait_s) throw ScriptError{usage};
    // At the default frame time, 0.5 seconds comes to 30 frames.
    advance_frames(frames_for(seconds, options_.dt_s));
}

void Runner::until_scene(const Line& line) {
    std::string name;
    float limit_s = 0.0f;
    parse_target(line.rest, name, limit_s);
    advance_until([&] { return started_ && engine_.scene_name() == name; }, limit_s, "scene \"" + escape_text(name) + "\"");
}

void Runner::until_log(const Line& line) {
    std::string text;
    float limit_s = 0.0f;
    parse_target(line.rest, text, limit_s);
    // Forgets lines from an earlier wait, so a text logged before this command does not satisfy
    // it. Watching starts before advance_until, so lines logged while the first scene is being
    // built do count.
    recent_log_.clear();
    const WatchingLog watching(watching_log_);
    advance_until([&] {
        // Finds the text anywhere in a line, matching case. All lines gathered since the wait
        // began are looked through after each frame.
        for (const auto& logged : recent_log_)
            if (logged.find(text) != std::string::npos) return true;
        return false;
    }, limit_s, "a log line containing \"" + escape_text(text) + "\"");
}

// `press NAME` and `release NAME`.
void Runner::press(const Line& line) {
    const std::string& command = line.words[0];
    if (line.rest.empty()) throw ScriptError{"usage: " + command + " NAME"};
    // The whole rest of the line is the name, with no time limit split off, so "press Slot 2"
    // needs no quotes.
    press(line.rest, command == "press");
}

void Runner::key(const Line& line) {
    if (line.words.size() != 2 || line.words[1] != "escape") throw ScriptError{"usage: key escape"};
    // Hands the key over without running a frame or starting the game.
    engine_.services().press_key(Key::escape);
}

void Runner::set_int(const Line& line) {
    if (line.words.size() != 3) throw ScriptError{"usage: set-int KEY V"};
    not_input("store write");
    // The value is parsed before set_int is entered, so a refused one leaves the store as it was.
    engine_.store().set_int(line.words[1], parse_int_or_throw(line.words[2], "usage: set-int KEY V"));
}

void Runner::set_float(const Line& line) {
    if (line.words.size() != 3) throw ScriptError{"usage: set-float KEY V"};
    not_input("store write");
    engine_.store().set_float(line.words[1], parse_float_or_throw(line.words[2], "usage: set-float KEY V"));
}

void Runner::drive(const Line& line) {
    const std::string usage = "usage: drive THROTTLE STEER (each -1 to 1)";
    if (line.words.size() != 3) throw ScriptError{usage};
    // Held in a local until the steering value has parsed too, so a line with a bad second number
    // changes neither axis.
    const float throttle = parse_axis_or_throw(line.words[1], usage);
    engine_.services().held_drive.steer = parse_axis_or_throw(line.words[2], usage);
    engine_.services().held_drive.throttle = throttle;
}

void Runner::autopilot(const Line& line) {
    if (line.words.size() != 2 || (line.words[1] != "on" && line.words[1] != "off")) throw ScriptError{"usage: autopilot on|off"};
    engine_.services().autopilot_on = line.words[1] == "on";
}

void Runner::print(const Line& line) {
    if (line.words.size() != 2) throw ScriptError{"usage: print store|statics|scene|timescale|texts|tree|fields"};
    print(line.words[1]);
}

}  // namespace

// Does no more than store a number, because it runs inside a signal handler, where throwing or
// printing is not allowed. The run notices it at its next check_stop.
void stop_headless_run(int signal_number) { g_stop_signal.store(signal_number); }


// A stop signal ends the run between frames; the runner (and with it the store) closes as usual.
int run_headless(const RunnerOptions& options, std::istream& script) {
    // Declared outside the try blocks, so on each return below, the one for a missing scene
    // included, its destructor still calls before_close and closes the engine.
    Runner runner(options);
    if (!runner.has_first_scene()) {
        std::cerr << "busdrive: no scene named \"" << escape_text(options.first_scene) << "\"\n";
        return 1;
    }
    std::string line;
    bool too_long = false;
    try {
        // Blank and comment lines are counted too, so the number in an error matches the one an
        // editor shows.
        for (int line_number = 1; read_script_line(script, line, too_long); ++line_number) {
            check_stop();
            try {
                // Thrown inside the inner try so that it gets its line number like other script
                // errors.
                if (too_long) throw ScriptError{"the line is longer than " + std::to_string(kLongestScriptLine) + " bytes"};
                runner.run_line(line);
            } catch (const ScriptError& error) {
                // stdout is buffered, so it is flushed first to keep the game's output ahead of
                // the error when both go to one terminal.
                std::cout.flush();
                std::cerr << "busdrive: script line " << line_number << ": " << error.message << '\n';
                return 1;
            }
        }
        // A signal can cut a read short and make the script look finished; without this check such
        // a run would return 0.
        check_stop();
    } catch (const Stopped& stopped) {
        std::cout.flush();
        std::cerr << "busdrive: stopped by signal " << stopped.signal_number << "\n";
        // SIGINT, number 2, gives 130 and SIGTERM, number 15, gives 143, as shells report them.
        return 128 + stopped.signal_number;
    }
    return 0;
}

int run_headless(const RunnerOptions& options) {
    if (options.script_path == "-") return run_headless(options, std::cin);
    struct stat info {};
    std::ifstream script;
    // The type is checked before opening: a directory can open without an error on some systems,
    // and a named pipe would block until something writes to it. What is not a regular file is
    // left unopened and ends in the error below.
    if (::stat(options.script_path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) script.open(options.script_path);
    if (!script.is_open()) {
        std::cerr << "busdrive: cannot read script " << escape_text(options.script_path) << " (not a readable file)\n";
        return 1;
    }
    return run_headless(options, script);
}
