#pragma once
// The windowed game: an SDL window with an OpenGL ES 3 context running the engine's frame loop,
// drawing the scene and its interface, playing its sounds and feeding it mouse, touch, keyboard
// and gamepad input. This header names no SDL or GL type, so entry points and benchmarks can use it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/window/png_writer.h"
#include "platform/window/render_quality.h"
#include "platform/window/renderer.h"
#include "platform/window/ui_layout.h"

class ButtonFocus;
class Engine;
class ReplayControls;
class WatchedRun;

struct WindowOptions {
    std::string first_scene;  // empty: the scene at build index 0
    std::string store_path;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshot_path;
    int frames = 1;
    // Buttons the screenshot run presses and releases by name, spread evenly over the frames (one
    // press comes after half of them), so a picture can show a screen that opens from a button.
    std::vector<std::string> press_buttons;
    // The demo autopilot plays from the start: it presses `autopilot_start_button` (the button that
    // starts a level) a moment after it shows, and drives every level that runs, until F9.
    bool autopilot = false;
    std::string autopilot_start_button;
    // What the house adverts promote: the game's own levels and buses.
    std::vector<Promotion> promotions;
    // The advert banner is up from the first frame, as a player who came through the main menu
    // sees it (the entry point sets it when starting past the splash).
    bool banner = false;
    // Rendering quality; unset: the BUSDRIVE_QUALITY environment variable, else chosen by the renderer.
    std::optional<QualityChoice> quality;
    // The window lost focus (another app came forward): the game pauses itself here.
    std::function<void(Engine&)> on_focus_lost;
    // Called once the engine exists, before the first scene loads (extra scenes, test fixtures).
    std::function<void(Engine&)> on_engine_ready;
    // Called at the start of every frame, before the engine's step (watching a file, for one).
    std::function<void(Engine&)> before_frame;
    // Called once the first scene is built and after every engine step (the run's recorder).
    std::function<void(Engine&)> after_frame;
    // Called before the engine closes.
    std::function<void(Engine&)> before_close;
    // The run to watch when the game asks to watch the one just played (nullptr: none to show).
    std::function<std::unique_ptr<WatchedRun>()> last_run;
    // Watched from the first frame instead of playing; the window closes when it is closed.
    std::function<std::unique_ptr<WatchedRun>()> watch_only;
};

// Plays until the game quits or the window is closed. Returns the process exit code.
int run_windowed(const WindowOptions& options);

// Renders options.frames frames of options.first_scene at a fixed 1/60 s, writes the last one to
// options.screenshot_path as PNG and prints a line of its pixel statistics. 0 on success.
int save_screenshot_run(const WindowOptions& options);

// One engine with its window, renderer, interface, adverts and (when asked) sound.
class WindowedGame {
public:
    enum class Mode { on_screen, off_screen };

    // nullptr when no window or GL context could be made (already logged).
    static std::unique_ptr<WindowedGame> open(const WindowOptions& options, Mode mode);
    ~WindowedGame();

    // One frame: input, the engine step of `dt_s`, sound, drawing and (on screen) presenting.
    // While a run is watched: the replay bar's input, `dt_s` of the run, drawing. False once the
    // game or the player asked to quit.
    bool frame(float dt_s);
    // Plays `run` in the window over the game, which stands still until it is closed; with
    // `closes_window`, closing it closes the window.
    void watch(std::unique_ptr<WatchedRun> run, bool closes_window);
    // The replay being watched, or nullptr.
    ReplayControls* watching();
    // The last drawn frame, top row first, RGB.
    Image capture();
    // Waits until the GPU has finished every frame drawn so far (for timing).
    void finish_drawing();
    Engine& engine();
    ButtonFocus& focus();
    // Where the window lays out the interface now (its size and the advert banner's).
    UiLayout layout() const;
    RenderQuality quality() const;
    ShadowRedraws shadow_redraws() const;
    // How often the interface's kept pictures were drawn (see InterfaceCache).
    int interface_picture_redraws() const;

private:
    struct Parts;
    explicit WindowedGame(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

// Where F12 saves: the "busdrive" folder in the user's pictures folder (XDG_PICTURES_DIR from
// the environment or the user-dirs file, else ~/Pictures).
std::filesystem::path screenshot_folder();

// The scene the window starts in: the named one, or the one at build index 0 when the name is
// empty or unknown (an unknown name logs one line). Empty when there is no scene at all.
std::string starting_scene(const Engine& engine, const std::string& wanted);
