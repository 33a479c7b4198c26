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
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_error(std::string("window: no video (") + SDL_GetError() + ")");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_error(std::string("window: no gamepad support (") + SDL_GetError() + "); keyboard, mouse and touch only");
    return true;
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowSetup& setup) {
    const bool off_screen = setup.off_screen;
    const glm::ivec2 size = glm::max(setup.size, glm::ivec2(64));
    if (!init_sdl_video()) return nullptr;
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
    const bool multisampled_screen = !off_screen && setup.samples > 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled_screen ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled_screen ? setup.samples : 0);
    window->window_ = create();
    if (!window->window_ && multisampled_screen) {  // no multisampled screen: smooth edges are a nicety
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window->window_ = create();
    }
    if (!window->window_) {
        log_error(std::string("window: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    if (!window->create_context(!off_screen)) return nullptr;
    if (off_screen) window->create_framebuffer(size, setup.samples);
    window->renderer_ = std::make_unique<Renderer>();
    return window;
}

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
    fonts_.load(io, window.x > 0.0f ? float(drawable.x) / window.x : 1.0f);
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 300 es");
    return true;
}

void GameWindow::create_framebuffer(glm::ivec2 size, int wanted_samples) {
    target_size_ = size;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    const GLsizei samples = std::clamp<GLint>(wanted_samples, 0, max_samples);
    glGenRenderbuffers(1, &colour_buffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth_buffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
    const bool drawn_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &resolved_colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolved_colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &resolved_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_colour_);
    if (!drawn_complete || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error("window: the off-screen framebuffer is incomplete; captures will be blank");
}

void GameWindow::resolve() {
    if (!off_screen_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_framebuffer_);
    glBlitFramebuffer(0, 0, target_size_.x, target_size_.y, 0, 0, target_size_.x, target_size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

GameWindow::~GameWindow() {
    if (context_) {
        renderer_.reset();
        const GLuint framebuffers[] = {framebuffer_, resolved_framebuffer_};
        glDeleteFramebuffers(2, framebuffers);
        const GLuint renderbuffers[] = {colour_buffer_, depth_buffer_, resolved_colour_};
        glDeleteRenderbuffers(3, renderbuffers);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GameWindow::window_size() const {
    if (off_screen_) return Vec2(target_size_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(std::max(1, w)), float(std::max(1, h))};
}

glm::ivec2 GameWindow::drawable_size() const {
    if (off_screen_) return target_size_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void GameWindow::toggle_fullscreen() {
    if (off_screen_) return;
    const bool is_full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, is_full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::draw(Engine& engine, const HouseAds* ads, const ScreenRect* focus_ring) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const SceneFrame frame = reader_.read(engine);
    renderer_->draw(frame, drawable_size());
    draw_interface(engine, frame, ads, focus_ring);
}

void GameWindow::draw_interface(Engine& engine, const SceneFrame& frame, const HouseAds* ads, const ScreenRect* focus_ring) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 window = window_size();
    const glm::ivec2 drawable = drawable_size();
    io.DisplaySize = ImVec2(window.x, window.y);
    io.DisplayFramebufferScale = ImVec2(float(drawable.x) / window.x, float(drawable.y) / window.y);
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const UiLayout ui = layout();
    if (frame.camera) draw_world_images(list, frame.images, *frame.camera, window);
    if (frame.camera) draw_world_text(list, fonts_, frame.texts, *frame.camera, window);
    draw_ui(list, fonts_, ui, visible_ui_elements(engine));
    if (ads) draw_house_ads(*ImGui::GetForegroundDrawList(), fonts_, ui, *ads, engine.time().real_time);
    if (focus_ring) draw_focus_ring(*ImGui::GetForegroundDrawList(), ui, *focus_ring);  // over an advert's button too
    if (!notice_.empty() && engine.time().real_time < notice_until_s_)
        draw_notice(*ImGui::GetForegroundDrawList(), fonts_, ui, notice_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    resolve();
}

void GameWindow::present() {
    if (!off_screen_) SDL_GL_SwapWindow(window_);
}

Image GameWindow::capture() const {
    const glm::ivec2 size = drawable_size();
    std::vector<uint8_t> rgba(size_t(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image image{size.x, size.y, 3, {}};
    image.pixels.reserve(size_t(size.x) * size.y * 3);
    for (int y = size.y - 1; y >= 0; --y)  // GL's rows run bottom up
        for (int x = 0; x < size.x; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size.x + x) * 4];
            image.pixels.insert(image.pixels.end(), p, p + 3);
        }
    return image;
}
