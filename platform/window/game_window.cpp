/*
 * Opens the SDL window with its OpenGL ES 3.0 context and draws, shows and captures frames. draw()
 * fits the frame buffers to the current size and quality, renders the scene, resolves it if
 * multisampled, lays the interface over it and copies the result to the window; present() then
 * swaps. Off screen the window stays hidden and the frame remains in a buffer for capture(). The
 * buffers, renderer and interface all live in the one context, so it must exist before they are
 * made and outlast them.
 */
#include "platform/window/game_window.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window/house_ads.h"
#include "platform/window/house_ads_view.h"

namespace {
bool init_sdl_video() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as finger events
    // The reverse of the hint above: mouse clicks do not arrive a second time as finger events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_error(std::string("window: no video (") + SDL_GetError() + ")");
        return false;
    }
    // A failure here is only logged, since the game can be played without a gamepad.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_error(std::string("window: no gamepad support (") + SDL_GetError() + "); keyboard, mouse and touch only");
    return true;
}
}  // namespace

// Returns null on failure. Once the GameWindow object exists, an early return runs its destructor,
// which cleans up whatever had been made by then.
std::unique_ptr<GameWindow> GameWindow::open(const WindowSetup& setup) {
    const bool off_screen = setup.off_screen;
    // Each side is raised to at least 64, so 0x600 becomes 64x600.
    const glm::ivec2 size = glm::max(setup.size, glm::ivec2(64));
    if (!init_sdl_video()) return nullptr;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (off_screen) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE | (setup.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->off_screen_ = off_screen;
    auto create = [&] {
        return SDL_CreateWindow("Busdrive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    };
    // Smooth edges come from a multisampled buffer of our own, so the window itself needs none and
    // the quality can change while playing.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window->window_ = create();
    if (!window->window_) {
        log_error(std::string("window: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Off screen there is no display to wait for, so vsync is off.
    if (!window->create_context(!off_screen)) return nullptr;
    window->off_screen_size_ = size;
    // Needs the current context, and may return null, which is passed on as an empty name.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Kept apart from the quality in use, so that choosing automatic later can return to it
    // without asking the driver again.
    window->automatic_quality_ = resolve_quality(QualityChoice::automatic, renderer ? renderer : "");
    window->quality_ = resolve_quality(setup.quality, renderer ? renderer : "");
    const QualitySettings settings = settings_for(window->quality_);
    window->renderer_ = std::make_unique<Renderer>(settings.shadow_map_size);
    window->fit_targets();
    return window;
}

void GameWindow::set_quality(RenderQuality quality) {
    if (quality == quality_) return;
    quality_ = quality;
    // Shadow maps belong to the renderer and the sample count to the frame buffers, so a change of
    // quality has to reach both.
    renderer_->set_shadow_map_size(settings_for(quality).shadow_map_size);
    fit_targets();
}

// context_ stays null on failure, which tells the destructor that there is no ImGui or GL state to
// take down.
bool GameWindow::create_context(bool vsync) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log_error(std::string("window: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the interface is saved between runs
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    const glm::ivec2 drawable = drawable_size();
    const Vec2 window = window_size();
    // Passes the pixel density to the fonts: 1600 drawable pixels across a window 800 wide give 2.
    // Without a width the scale is 1.
    fonts_.load(io, window.x > 0.0f ? float(drawable.x) / window.x : 1.0f);
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 300 es");
    // The font atlas goes to the GPU now; its CPU copies (alpha and RGBA) are not needed after.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    io.Fonts->ClearTexData();
    interface_cache_ = std::make_unique<InterfaceCache>();
    return true;
}

// Cheap to call every frame: it rebuilds the buffers only when the drawable size or the sample
// count has changed. Leaves the buffer for the scene bound after a rebuild.
void GameWindow::fit_targets() {
    const glm::ivec2 size = drawable_size();
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // The driver sets the upper limit: a setting of 8 where it allows 4 gives 4.
    const int samples = std::clamp<GLint>(settings_for(quality_).samples, 0, max_samples);
    if (size == target_size_ && samples == target_samples_) return;
    // Must come before the new values are stored, because it resets target_samples_ to -1.
    delete_targets();
    target_size_ = size;
    target_samples_ = samples;
    // framebuffer_ is 0 after the deletion, which is the window's own buffer in GL, so later binds
    // need no special case.
    if (samples == 0 && !off_screen_) return;  // straight into the window
    auto make_framebuffer = [&](GLuint& framebuffer, GLuint& colour, GLuint* depth, int count) {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // A count of 0 gives ordinary single-sample storage, so one helper serves both kinds of
        // buffer.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (depth) {
            glGenRenderbuffers(1, depth);
            glBindRenderbuffer(GL_RENDERBUFFER, *depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool complete = make_framebuffer(framebuffer_, colour_buffer_, &depth_buffer_, samples);
    // The call stands left of && so that the resolved buffer is made even when the first is
    // incomplete. It gets no depth, as only colour is resolved into it.
    if (samples > 0) complete = make_framebuffer(resolved_framebuffer_, resolved_colour_, nullptr, 0) && complete;
    if (!complete) log_error("window: a frame buffer is incomplete; frames may come out blank");
    // The helper leaves the last buffer it made bound, which may be the resolved one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GameWindow::delete_targets() {
    // GL ignores zero names when deleting, so this works with some or none of the buffers made.
    const GLuint framebuffers[] = {framebuffer_, resolved_framebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint renderbuffers[] = {colour_buffer_, depth_buffer_, resolved_colour_};
    glDeleteRenderbuffers(3, renderbuffers);
    framebuffer_ = colour_buffer_ = depth_buffer_ = resolved_framebuffer_ = resolved_colour_ = 0;
    // No real sample count is negative, so the next fit_targets() is sure to rebuild.
    target_samples_ = -1;
}

// Where the finished frame is: the resolved copy when multisampled, else the drawn buffer.
GLuint GameWindow::read_framebuffer() const { return target_samples_ > 0 ? resolved_framebuffer_ : framebuffer_; }

// A multisampled buffer resolves only into one of its own format, so the scene is resolved into
// the plain copy, the interface drawn over it there, and on screen the frame goes on into the
// window, whose format may differ. The interface's shapes smooth their own edges (feathered
// outlines), so drawing them into every sample would cost several times the pixels for the same look.
void GameWindow::blit_frame(GLuint from, GLuint to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Both rectangles are the same because OpenGL ES 3.0 does not scale or shift while resolving a
    // multisampled buffer.
    glBlitFramebuffer(0, 0, target_size_.x, target_size_.y, 0, 0, target_size_.x, target_size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void GameWindow::resolve_scene() {
    if (target_samples_ > 0) blit_frame(framebuffer_, resolved_framebuffer_);
    // Binds the target for the interface: the resolved copy, the plain off-screen buffer, or the
    // window itself when there are no samples on screen.
    glBindFramebuffer(GL_FRAMEBUFFER, read_framebuffer());
}

void GameWindow::copy_to_window() {
    // Without samples the frame was drawn straight into the window, and off screen it stays where
    // it is, so neither needs a copy.
    if (target_samples_ > 0 && !off_screen_) blit_frame(resolved_framebuffer_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, read_framebuffer());
}

GameWindow::~GameWindow() {
    if (context_) {
        // Members are destroyed only after this body ends, when the context would be gone, so
        // those holding GL objects are released by hand first.
        renderer_.reset();
        interface_cache_.reset();
        delete_targets();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size in window units, which can differ from drawable_size() in pixels on a high-density
// display. At least 1 each way, so dividing by it is defined.
Vec2 GameWindow::window_size() const {
    if (off_screen_) return Vec2(off_screen_size_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(std::max(1, w)), float(std::max(1, h))};
}

glm::ivec2 GameWindow::drawable_size() const {
    if (off_screen_) return off_screen_size_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void GameWindow::toggle_fullscreen() { set_fullscreen(!is_fullscreen()); }

// The flag includes SDL's plain fullscreen bit, so either kind of fullscreen makes the result
// true.
bool GameWindow::is_fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void GameWindow::set_fullscreen(bool on) {
    if (off_screen_ || on == is_fullscreen()) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::set_quality_choice(QualityChoice choice) {
    // Returns to the quality resolved from the renderer's name when the window opened.
    if (choice == QualityChoice::automatic) return set_quality(automatic_quality_);
    set_quality(choice == QualityChoice::low ? RenderQuality::low : RenderQuality::high);
}

void GameWindow::draw(Engine& engine, const HouseAds* ads, const ScreenRect* focus_ring) {
    // Picks up a resize since the last frame before anything is drawn at the new size.
    fit_targets();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Read once, so the scene and the images and texts laid over it come from the same state and
    // camera.
    const SceneFrame frame = reader_.read(engine);
    renderer_->draw(frame, drawable_size());
    resolve_scene();
    draw_interface(engine, frame, ads, focus_ring);
    copy_to_window();
}

void GameWindow::draw_interface(Engine& engine, const SceneFrame& frame, const HouseAds* ads, const ScreenRect* focus_ring) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 window = window_size();
    const glm::ivec2 drawable = drawable_size();
    // Replaces the sizes the SDL backend has just set, so it must come after that call and before
    // ImGui::NewFrame(). Off screen both sizes are the same and the scale is 1.
    io.DisplaySize = ImVec2(window.x, window.y);
    io.DisplayFramebufferScale = ImVec2(float(drawable.x) / window.x, float(drawable.y) / window.y);
    ImGui::NewFrame();
    ImDrawList& world = interface_cache_->begin(window);
    const UiLayout ui = layout();
    // World images and texts are placed through the camera, so without one they are left out.
    if (frame.camera) draw_world_images(world, frame.images, *frame.camera, window);
    const std::vector<UiElement*> elements = visible_ui_elements(engine);
    if (frame.camera) draw_world_text(world, fonts_, frame.texts, *frame.camera, window, interface_footprint(ui, elements));
    std::vector<ImDrawList*> lists = interface_cache_->draw(elements, fonts_, ui, drawable);
    if (engine.services().autopilot_on) draw_autopilot_badge(*ImGui::GetBackgroundDrawList(), fonts_, ui);
    // These share the foreground list, where later drawing lies on top: advert, focus ring,
    // notice, frame rate, then the overlay.
    if (ads) draw_house_ads(*ImGui::GetForegroundDrawList(), fonts_, ui, *ads, engine.time().real_time);
    if (focus_ring) draw_focus_ring(*ImGui::GetForegroundDrawList(), ui, *focus_ring);  // over an advert's button too
    if (!notice_.empty() && engine.time().real_time < notice_until_s_)
        draw_notice(*ImGui::GetForegroundDrawList(), fonts_, ui, notice_);
    if (!frame_rate_text_.empty()) draw_frame_rate(*ImGui::GetForegroundDrawList(), fonts_, ui, frame_rate_text_);
    if (overlay_) overlay_(*ImGui::GetForegroundDrawList(), fonts_, ui);
    ImGui::Render();
    // The interface's lists go first, then what ImGui holds: the badge, then the foreground.
    const ImDrawData& held = *ImGui::GetDrawData();
    // Only pointers are gathered here; ImGui still owns its lists, so they have to be drawn before
    // the next frame begins.
    lists.insert(lists.end(), held.CmdLists, held.CmdLists + held.CmdListsCount);
    render_draw_lists(lists, ImVec2(0.0f, 0.0f), io.DisplaySize);
}

void GameWindow::present() {
    if (!off_screen_) SDL_GL_SwapWindow(window_);
}

// On screen without multisampling this reads the window's back buffer, whose contents are
// undefined after a swap, so capture before present().
Image GameWindow::capture() const {
    const glm::ivec2 size = drawable_size();
    std::vector<uint8_t> rgba(size_t(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, read_framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image image{size.x, size.y, 3, {}};
    image.pixels.reserve(size_t(size.x) * size.y * 3);
    for (int y = size.y - 1; y >= 0; --y)  // GL's rows run bottom up
        for (int x = 0; x < size.x; ++x) {
            // Four bytes a pixel: in a 4x3 frame, x = 1 in the row y = 2 starts at (2 * 4 + 1) * 4
            // = 36. Only the first three are kept, dropping alpha.
            const uint8_t* p = &rgba[(size_t(y) * size.x + x) * 4];
            image.pixels.insert(image.pixels.end(), p, p + 3);
        }
    return image;
}
