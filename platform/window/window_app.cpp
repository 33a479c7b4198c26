/*
 * Runs the game in a window, one frame at a time, either live against the clock or off screen for
 * a fixed number of frames that end in a PNG. Opening builds the window, engine, audio, focus and
 * input into one shared Parts, and the frame call then takes input, follows the stored settings,
 * steps the engine, draws and presents. While a recorded run is being watched, the same frame call
 * drives that run's engine instead, and the game's own engine stands still. A false return from
 * the frame call ends either kind of run.
 */
#include "platform/window/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window/audio.h"
#include "platform/window/button_focus.h"
#include "platform/window/game_window.h"
#include "platform/window/house_ads.h"
#include "platform/window/input.h"
#include "platform/window/replay_controls.h"

namespace {
constexpr float kLongestFrame_s = 0.1f;  // a stall (dragging the window, a breakpoint) counts as this
// Off-screen runs step by this instead of measured time, so 60 frames are one simulated second
// however long they take to draw.
constexpr float kFixedFrame_s = 1.0f / 60.0f;

constexpr double kNoticeShown_s = 2.5;
constexpr float kFrameRateSmoothing = 0.05f;  // each frame's share of the shown frame rate

// apply_settings casts the stored integer straight to QualityChoice, so the two enums have to
// number their values alike.
static_assert(int(QualityChoice::low) == int(QualitySetting::low) && int(QualityChoice::high) == int(QualitySetting::high));
}  // namespace

// The environment variable wins, then the entry in user-dirs.dirs, then Pictures under the home
// directory. The path is only composed here; nothing is created.
std::filesystem::path screenshot_folder() {
    const char* home = std::getenv("HOME");
    const std::filesystem::path home_dir = home && *home ? home : ".";
    std::string pictures;
    if (const char* from_env = std::getenv("XDG_PICTURES_DIR"); from_env && *from_env) pictures = from_env;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && *config ? std::filesystem::path(config) : home_dir / ".config") / "user-dirs.dirs");
    // The emptiness test comes first, so a folder from the environment skips the file altogether
    // and the first usable entry ends the search. A file that cannot be opened simply yields no
    // lines.
    for (std::string line; pictures.empty() && std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The size test rejects a line that is only the key: its opening quote would pass as the
        // closing one, and the length below would wrap around to a huge unsigned number.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        pictures = line.substr(key.size(), line.size() - key.size() - 1);
        // The file writes the home directory as a literal $HOME, which nothing expands on reading.
        // With a home of /home/x, "$HOME/Images" becomes "/home/x/Images".
        if (pictures.starts_with("$HOME")) pictures = home_dir.string() + pictures.substr(5);
    }
    return (pictures.empty() ? home_dir / "Pictures" : std::filesystem::path(pictures)) / "busdrive";
}

namespace {
// Press k of n goes in before frame frames * (k + 1) / (n + 1).
void press_due_buttons(Engine& engine, const std::vector<std::string>& names, int frame, int frames) {
    for (size_t k = 0; k < names.size(); ++k) {
        // Integer division: two names over 90 frames go in before frames 30 and 60. The result
        // stays below the frame count, so each name gets its turn; with few frames several can
        // share one, as 3 names over 2 frames land on 0, 1 and 1.
        if (frame != int(frames * (k + 1) / (names.size() + 1))) continue;
        SceneObject* object = engine.find_by_name(names[k]);
        if (!object) continue;  // the lookup logged it
        if (!engine.press_button(*object)) log_error("screenshot: \"" + names[k] + "\" is not a button that can be pressed");
        else engine.release_button(*object);
    }
}
}  // namespace

struct WindowedGame::Parts {
    Mode mode = Mode::on_screen;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Engine> engine;
    HouseAds* ads = nullptr;  // owned by the engine
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<ButtonFocus> focus;
    std::unique_ptr<InputRouter> input;
    std::function<void(Engine&)> before_frame;
    std::function<void(Engine&)> after_frame;
    std::function<void(Engine&)> before_close;
    std::function<std::unique_ptr<WatchedRun>()> last_run;
    std::unique_ptr<ReplayControls> watching;
    bool watch_closes_window = false;
    // The stored quality and full-screen choices the window last took on; a choice on the
    // command line holds until the player makes another.
    int applied_quality = -1;
    int applied_fullscreen = -1;
    // A running average; zero means no frame has been measured yet.
    float frame_rate = 0.0f;

    void apply_settings(float dt_s);
    bool watch_frame(float dt_s);
    void handle_watch_event(const SDL_Event& event);

    // Teardown order matters. The hook needs a live engine, input holds references to the engine,
    // window and focus, and focus refers to the engine and to the ads it owns, so users go before
    // what they use. SDL shuts down last, once the window is gone. The engine is still null here
    // when the window failed to open.
    ~Parts() {
        watching.reset();
        if (before_close && engine) before_close(*engine);
        input.reset();
        focus.reset();
        audio.reset();
        engine.reset();
        window.reset();
        SDL_Quit();
    }
};

// An unknown name falls back to the scene at build index 0 with a log line. An empty result tells
// open() to load nothing.
std::string starting_scene(const Engine& engine, const std::string& wanted) {
    if (!wanted.empty()) {
        if (engine.scene_info(wanted)) return wanted;
        log_error("window: no scene named \"" + wanted + "\"; starting at build index 0");
    }
    if (const SceneInfo* first = engine.scene_info(0)) return first->name;
    log_error("window: no scene at build index 0; the window shows an empty scene");
    return {};
}

std::unique_ptr<WindowedGame> WindowedGame::open(const WindowOptions& options, Mode mode) {
    auto parts = std::make_unique<Parts>();
    parts->mode = mode;
    // The command line beats the environment. The optional is kept apart from the resolved value
    // because only an explicit choice may hold back the stored setting further down.
    const std::optional<QualityChoice> asked = options.quality ? options.quality : quality_from_environment();
    const QualityChoice quality = asked.value_or(QualityChoice::automatic);
    parts->window = GameWindow::open({{options.width, options.height}, options.fullscreen, mode == Mode::off_screen, quality});
    if (!parts->window) return nullptr;
    auto ads = std::make_unique<HouseAds>();
    ads->set_promotions(options.promotions);
    // The plain pointer is taken before ownership moves into the engine; it stays valid only as
    // long as the engine lives.
    parts->ads = ads.get();
    parts->engine = std::make_unique<Engine>(EngineOptions{options.store_path, std::move(ads)});
    if (mode == Mode::on_screen) parts->audio = std::make_unique<AudioOutput>();
    parts->focus = std::make_unique<ButtonFocus>(*parts->engine, parts->ads);
    parts->input = std::make_unique<InputRouter>(*parts->engine, *parts->window, parts->ads, *parts->focus,
                                                 options.on_focus_lost);
    if (options.autopilot) {
        // A screenshot run that presses the start button itself keeps that moment for it.
        const auto& presses = options.press_buttons;
        const bool presses_start = std::find(presses.begin(), presses.end(), options.autopilot_start_button) != presses.end();
        parts->input->arm_demo(presses_start ? std::string() : options.autopilot_start_button);
    }
    parts->before_frame = options.before_frame;
    parts->after_frame = options.after_frame;
    parts->before_close = options.before_close;
    parts->last_run = options.last_run;
    const PlayerSettings& settings = parts->engine->services().settings;
    // Marking the stored value as already applied makes the first apply_settings see no change, so
    // the explicit choice survives until the setting is altered. Without one, the field keeps its
    // -1 and the stored value is applied on the first frame.
    if (asked) parts->applied_quality = settings.get(Setting::quality);
    if (options.fullscreen) parts->applied_fullscreen = settings.get(Setting::full_screen);
    if (options.on_engine_ready) options.on_engine_ready(*parts->engine);
    const std::string scene = starting_scene(*parts->engine, options.first_scene);
    if (options.banner) parts->ads->show_top_banner();
    if (!scene.empty()) parts->engine->load_scene_now(scene);
    // The hook also runs once before any step, so it gets to see the starting state.
    if (parts->after_frame) parts->after_frame(*parts->engine);
    auto game = std::unique_ptr<WindowedGame>(new WindowedGame(std::move(parts)));
    if (options.watch_only) {
        std::unique_ptr<WatchedRun> run = options.watch_only();
        // Returning here destroys the half-started game, which runs the whole Parts teardown,
        // before_close included.
        if (!run) return nullptr;  // the reason is logged
        game->watch(std::move(run), true);
    }
    return game;
}

WindowedGame::WindowedGame(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Parts to delete
// it.
WindowedGame::~WindowedGame() = default;

Engine& WindowedGame::engine() { return *parts_->engine; }
ButtonFocus& WindowedGame::focus() { return *parts_->focus; }
UiLayout WindowedGame::layout() const { return parts_->window->layout(); }
RenderQuality WindowedGame::quality() const { return parts_->window->quality(); }

ShadowRedraws WindowedGame::shadow_redraws() const { return parts_->window->shadow_redraws(); }
int WindowedGame::interface_picture_redraws() const { return parts_->window->interface_picture_redraws(); }

// The panel, F8 and F11 all change the stored settings; the window follows them here.
void WindowedGame::Parts::apply_settings(float dt_s) {
    const PlayerSettings& settings = engine->services().settings;
    if (const int quality = settings.get(Setting::quality); quality != applied_quality) {
        window->set_quality_choice(static_cast<QualityChoice>(quality));
        applied_quality = quality;
    }
    if (const int fullscreen = settings.get(Setting::full_screen); fullscreen != applied_fullscreen) {
        window->set_fullscreen(fullscreen != 0);
        applied_fullscreen = fullscreen;
    }
    // The first measured frame is taken whole, later ones move the average by a twentieth of the
    // difference: at 60, a 50 ms frame (20 fps) gives 58. The time is the unclamped one, so long
    // stalls show, and a zero time is skipped to avoid dividing by it.
    if (dt_s > 0.0f) frame_rate += ((1.0f / dt_s) - frame_rate) * (frame_rate > 0.0f ? kFrameRateSmoothing : 1.0f);
    window->set_frame_rate_text(settings.is_on(Setting::fps_counter) ? std::to_string(int(frame_rate + 0.5f)) + " fps" : "");
}

// Input is read before the step and the engine clears the keys at the step's end; the frame
// drawn is the scene as the step left it.
bool WindowedGame::frame(float dt_s) {
    Parts& p = *parts_;
    // Returning here leaves the game's engine unstepped and its input unpolled, so the game is
    // held where it was until the replay closes.
    if (p.watching) return p.watch_frame(std::clamp(dt_s, 0.0f, kLongestFrame_s));
    p.input->poll();
    if (p.input->is_closing()) return false;
    p.apply_settings(dt_s);
    if (p.before_frame) p.before_frame(*p.engine);
    p.ads->update();
    // Set before the focus ring and the drawing below ask for the layout, so both follow a banner
    // that appeared or went in this frame.
    p.window->set_top_inset(p.ads->is_banner_shown() ? HouseAds::kBannerHeight_px : 0.0f);
    p.engine->step(std::clamp(dt_s, 0.0f, kLongestFrame_s));
    if (p.after_frame) p.after_frame(*p.engine);
    // The exchange clears the request as it reads it, so one request starts at most one replay; if
    // no run comes back, the game just carries on.
    if (std::exchange(p.engine->services().watch_last_run, false) && p.last_run) {
        if (std::unique_ptr<WatchedRun> run = p.last_run()) watch(std::move(run), false);
    }
    if (p.audio) p.audio->update(*p.engine);
    const std::optional<ScreenRect> ring = p.focus->ring(p.window->layout());
    p.window->draw(*p.engine, p.ads, ring ? &*ring : nullptr);
    // Captured after drawing but before the result is posted as a notice, so a picture never
    // contains its own "Screenshot saved".
    if (p.input->take_screenshot_request()) {
        const std::string path = write_new_png(screenshot_folder(), "busdrive-screenshot-", p.window->capture());
        const bool saved = !path.empty();
        if (saved) std::printf("window: saved %s\n", path.c_str());
        p.engine->services().post_notice(saved ? "Screenshot saved" : "The screenshot could not be saved");
    }
    p.engine->services().poll_openers();
    // The window gets an absolute end time on the engine's real-time clock: a notice taken at 10.0
    // s is due to go at 12.5 s.
    if (std::string notice = p.engine->services().take_notice(); !notice.empty())
        p.window->show_notice(std::move(notice), p.engine->time().real_time + kNoticeShown_s);
    p.window->present();
    // Checked after presenting, so the frame in which quitting was requested is still shown.
    return !p.engine->services().is_quit_requested();
}

void WindowedGame::watch(std::unique_ptr<WatchedRun> run, bool closes_window) {
    Parts& p = *parts_;
    p.watching = std::make_unique<ReplayControls>(std::move(run));
    p.watch_closes_window = closes_window;
    p.window->forget_scene();
    // The overlay holds a bare pointer to the controls, so whoever destroys them must replace the
    // overlay before the next draw, as watch_frame does.
    ReplayControls* controls = p.watching.get();
    p.window->set_overlay([controls](ImDrawList& list, const UiFonts& fonts, const UiLayout& layout) {
        controls->draw(list, fonts, layout);
    });
}

ReplayControls* WindowedGame::watching() { return parts_->watching.get(); }

// Space pauses and plays, 1 to 4 pick the speed, C the camera, the arrows seek, Escape closes;
// the mouse and fingers work the bar. Nothing reaches either engine's input.
void WindowedGame::Parts::handle_watch_event(const SDL_Event& event) {
    const UiLayout layout = window->layout();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
        watching->press(layout, {float(event.button.x), float(event.button.y)});
    // SDL gives finger positions as fractions of the window: (0.5, 0.25) in a 1280x720 window
    // becomes (640, 180).
    if (event.type == SDL_FINGERDOWN)
        watching->press(layout, Vec2(event.tfinger.x, event.tfinger.y) * window->window_size());
    // Auto-repeat is dropped, so a held Space toggles once and a held arrow seeks a single step.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_SPACE: watching->toggle_pause(); break;
        case SDL_SCANCODE_1: case SDL_SCANCODE_2: case SDL_SCANCODE_3: case SDL_SCANCODE_4:
            // The scancodes of the digit keys are consecutive, so key 3 gives index 2.
            watching->set_speed(size_t(event.key.keysym.scancode - SDL_SCANCODE_1));
            break;
        case SDL_SCANCODE_C: watching->switch_camera(); break;
        case SDL_SCANCODE_LEFT: watching->seek_by(-ReplayControls::kSeekStep_s); break;
        case SDL_SCANCODE_RIGHT: watching->seek_by(ReplayControls::kSeekStep_s); break;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: watching->close(); break;
        default: break;
    }
}

bool WindowedGame::Parts::watch_frame(float dt_s) {
    SDL_Event event;
    bool quitting = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quitting = true;
        else handle_watch_event(event);
    }
    watching->advance(dt_s);
    // The overlay goes together with the controls it points to, and the scene is forgotten because
    // the next draw comes from the game's engine again.
    if (watching->is_closed() || quitting) {
        watching.reset();
        window->set_overlay({});
        window->forget_scene();
        // True hands the window back to the game on the next frame; false ends the run, on a quit
        // or when the replay was all the window was opened for.
        return !quitting && !watch_closes_window;
    }
    if (audio) audio->update(watching->engine());  // the run's own sounds, the game's held back
    window->set_top_inset(0.0f);
    window->draw(watching->engine(), nullptr, nullptr);
    window->present();
    return true;
}

Image WindowedGame::capture() { return parts_->window->capture(); }
void WindowedGame::finish_drawing() { parts_->window->finish_drawing(); }

int run_windowed(const WindowOptions& options) {
    auto game = WindowedGame::open(options, WindowedGame::Mode::on_screen);
    if (!game) return 1;
    // Started after open() returns, so loading time does not count towards the first frame.
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const float dt_s = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!game->frame(dt_s)) break;
    }
    return 0;
}

// Returns 0 once the picture is written, 2 when no path was given and 1 for every other failure.
int save_screenshot_run(const WindowOptions& options) {
    if (options.screenshot_path.empty()) {
        log_error("screenshot: no file to write");
        return 2;
    }
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game) return 1;
    // open() falls back to another scene when the name is unknown, which would yield a picture of
    // the wrong one, so the name is compared again here.
    if (!options.first_scene.empty() && game->engine().scene_name() != options.first_scene) {
        log_error("screenshot: no scene named \"" + options.first_scene + "\"; nothing written");
        return 1;
    }
    const int frames = std::max(1, options.frames);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Pressed ahead of frame(), so the step inside it already sees the result.
        press_due_buttons(game->engine(), options.press_buttons, i, frames);
        if (!game->frame(kFixedFrame_s)) {  // the window was closed, or a signal asked the run to end
            log_error("screenshot: stopped after " + std::to_string(i + 1) + " of " + std::to_string(frames) + " frames; nothing written");
            return 1;
        }
    }
    // Called before the clock is read, so the time it takes counts in the reported rate.
    game->finish_drawing();
    const double elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Image image = game->capture();
    if (!write_png(options.screenshot_path, image)) return 1;
    const ImageStats stats = image_stats(image);
    // The rate is measured in real time, not simulated time: 120 frames in 0.5 s print as 240.0
    // fps. The tiny lower bound keeps the division away from zero.
    std::printf("screenshot: %s %dx%d, scene %s, %d frames in %.2f s (%.1f fps), luminance mean %.1f stddev %.1f, %zu colours\n",
                options.screenshot_path.c_str(), image.width, image.height, game->engine().scene_name().c_str(), frames,
                elapsed_s, frames / std::max(elapsed_s, 1e-9), stats.luminance_mean, stats.luminance_stddev,
                stats.distinct_colours);
    return 0;
}
