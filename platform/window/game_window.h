#pragma once
// The SDL window, its OpenGL ES 3.0 context and the Dear ImGui context that draws the interface.
// Off screen (screenshots, benchmarks) the window stays hidden and every frame is drawn into a
// framebuffer of the asked size instead, so the result does not depend on a window manager.
#include <SDL.h>
#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/window/interface_cache.h"
#include "platform/window/png_writer.h"
#include "platform/window/render_quality.h"
#include "platform/window/renderer.h"
#include "platform/window/scene_reader.h"
#include "platform/window/ui_draw.h"
#include "platform/window/ui_layout.h"

class Engine;
class HouseAds;
struct ImGuiContext;

struct WindowSetup {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool off_screen = false;
    QualityChoice quality = QualityChoice::automatic;
};

class GameWindow {
public:
    // nullptr, with one error line, when SDL video or a GL ES 3.0 context is not to be had.
    static std::unique_ptr<GameWindow> open(const WindowSetup& setup);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The scene, world text, the interface, any advert and the button focus ring (when given),
    // into the window or the framebuffer.
    void draw(Engine& engine, const HouseAds* ads, const ScreenRect* focus_ring = nullptr);
    void present();
    Image capture() const;
    void finish_drawing() const { glFinish(); }
    void toggle_fullscreen();
    bool is_fullscreen() const;
    void set_fullscreen(bool on);
    // Automatic is what the renderer was found to suit when the window opened.
    void set_quality_choice(QualityChoice choice);
    RenderQuality quality() const { return quality_; }
    ShadowRedraws shadow_redraws() const { return renderer_->shadow_redraws(); }
    int interface_picture_redraws() const { return interface_cache_->picture_redraws(); }
    void set_quality(RenderQuality quality);
    void toggle_quality() { set_quality(quality_ == RenderQuality::low ? RenderQuality::high : RenderQuality::low); }

    // Window units: what pointer events and the interface layout use.
    Vec2 window_size() const;
    glm::ivec2 drawable_size() const;
    UiLayout layout() const { return UiLayout::for_window(window_size(), top_inset_ref_); }
    // Shows `text` over the interface until the engine's real clock reaches `until_s`.
    void show_notice(std::string text, double until_s) {
        notice_ = std::move(text);
        notice_until_s_ = until_s;
    }
    // Drawn in a corner of every frame while not empty.
    void set_frame_rate_text(std::string text) { frame_rate_text_ = std::move(text); }
    // Drawn over everything else of every frame while set (the replay bar).
    using Overlay = std::function<void(ImDrawList&, const UiFonts&, const UiLayout&)>;
    void set_overlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // The next frame drawn comes from another engine: what was kept of the last one's objects goes.
    void forget_scene() { reader_ = SceneReader(); }
    // The strip along the top kept for the advert banner, in reference pixels (0: none).
    void set_top_inset(float reference_px) { top_inset_ref_ = reference_px; }
    SDL_Window* sdl_window() const { return window_; }

private:
    GameWindow() = default;
    bool create_context(bool vsync);
    // The buffers frames are drawn into for this size and quality (none on screen without multisampling).
    void fit_targets();
    void delete_targets();
    GLuint read_framebuffer() const;
    void blit_frame(GLuint from, GLuint to) const;
    void resolve_scene();
    void copy_to_window();
    void draw_interface(Engine& engine, const SceneFrame& frame, const HouseAds* ads, const ScreenRect* focus_ring);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool off_screen_ = false;
    float top_inset_ref_ = 0.0f;
    std::string notice_;
    double notice_until_s_ = 0.0;
    glm::ivec2 off_screen_size_{0};
    RenderQuality quality_ = RenderQuality::high;
    RenderQuality automatic_quality_ = RenderQuality::high;
    std::string frame_rate_text_;
    Overlay overlay_;
    // Frames are drawn into `framebuffer_` (0: the window itself). Multisampled, the scene is resolved
    // into the plain `resolved_framebuffer_`, where the interface is drawn over it; that is read back
    // and, on screen, copied to the window.
    glm::ivec2 target_size_{0};
    int target_samples_ = -1;  // -1 = no buffers made yet
    GLuint framebuffer_ = 0, colour_buffer_ = 0, depth_buffer_ = 0;
    GLuint resolved_framebuffer_ = 0, resolved_colour_ = 0;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InterfaceCache> interface_cache_;
    SceneReader reader_;
    UiFonts fonts_;
};
