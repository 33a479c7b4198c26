#include "platform/window/interface_cache.h"

#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The picture holds colours already weighted by their cover, so it is laid on as they stand.
void blend_weighted_colours(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

template <typename T>
bool same_as(const ImVector<T>& now, const std::vector<T>& before) {
    return size_t(now.Size) == before.size() && (before.empty() || std::memcmp(now.Data, before.data(), before.size() * sizeof(T)) == 0);
}

template <typename T>
void keep_copy(const ImVector<T>& now, std::vector<T>& into) {
    into.assign(now.Data, now.Data + now.Size);
}

// Where each command draws and how many indices it takes: the same triangles split otherwise, or
// clipped otherwise (the minimap), draw something else.
std::vector<ImVec4> command_shapes(const ImDrawList& list) {
    std::vector<ImVec4> shapes;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        shapes.push_back(command.ClipRect);
        shapes.push_back(ImVec4(float(command.ElemCount), float(command.IdxOffset), float(command.VtxOffset), 0.0f));
    }
    return shapes;
}

bool same_shapes(const std::vector<ImVec4>& a, const std::vector<ImVec4>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ImVec4)) == 0);
}

void start_list(ImDrawList& list, ImTextureID texture, ImVec2 display) {
    list._ResetForNewFrame();
    list.PushTextureID(texture);
    list.PushClipRect(ImVec2(0.0f, 0.0f), display, false);
}
}  // namespace

namespace {
// The lists joined into as few as their 16-bit indices allow, neighbouring commands of the same
// clip and texture into one: each list is a buffer upload and each command a draw call, and the
// software renderer pays for every one.
std::vector<std::unique_ptr<ImDrawList>> joined(const std::vector<ImDrawList*>& lists) {
    std::vector<std::unique_ptr<ImDrawList>> out;
    for (const ImDrawList* list : lists) {
        if (out.empty() || out.back()->VtxBuffer.Size + list->VtxBuffer.Size > (1 << 16))
            out.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
        ImDrawList& into = *out.back();
        const unsigned base = unsigned(into.VtxBuffer.Size);
        for (const ImDrawVert& vertex : list->VtxBuffer) into.VtxBuffer.push_back(vertex);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            ImDrawCmd* last = into.CmdBuffer.empty() ? nullptr : &into.CmdBuffer.back();
            const bool same_state = last && !last->UserCallback && !command.UserCallback &&
                                    std::memcmp(&last->ClipRect, &command.ClipRect, sizeof(ImVec4)) == 0 &&
                                    last->TextureId == command.TextureId;
            if (!same_state) {
                ImDrawCmd copy = command;
                copy.IdxOffset = unsigned(into.IdxBuffer.Size);
                copy.VtxOffset = 0;
                copy.ElemCount = 0;
                into.CmdBuffer.push_back(copy);
            }
            for (unsigned i = 0; i < command.ElemCount; ++i)
                into.IdxBuffer.push_back(ImDrawIdx(base + command.VtxOffset + list->IdxBuffer[int(command.IdxOffset + i)]));
            into.CmdBuffer.back().ElemCount += command.ElemCount;
        }
    }
    return out;
}
}  // namespace

void render_draw_lists(const std::vector<ImDrawList*>& lists, ImVec2 origin, ImVec2 extent) {
    const std::vector<std::unique_ptr<ImDrawList>> drawn = joined(lists);
    std::vector<ImDrawList*> pointers;
    ImDrawData data;
    for (const auto& list : drawn) {
        pointers.push_back(list.get());
        data.TotalVtxCount += list->VtxBuffer.Size;
        data.TotalIdxCount += list->IdxBuffer.Size;
    }
    data.Valid = true;
    data.CmdLists = pointers.data();
    data.CmdListsCount = int(pointers.size());
    data.DisplayPos = origin;
    data.DisplaySize = extent;
    data.FramebufferScale = ImGui::GetIO().DisplayFramebufferScale;
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

InterfaceCache::~InterfaceCache() {
    for (Picture& picture : pictures_) release(picture);
}

void InterfaceCache::release(Picture& picture) {
    glDeleteFramebuffers(1, &picture.framebuffer);
    glDeleteTextures(1, &picture.texture);
    picture.framebuffer = picture.texture = 0;
}

ImDrawList& InterfaceCache::begin(Vec2 display) {
    display_ = ImVec2(display.x, display.y);
    tile_ = std::max({kTile, std::ceil(display.x / kMaxColumns), std::ceil(display.y / kMaxRows)});
    columns_rows_ = glm::ivec2(int(std::ceil(display.x / tile_)), int(std::ceil(display.y / tile_)));
    if (!under_) under_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    start_list(*under_, ImGui::GetIO().Fonts->TexID, display_);
    return *under_;
}

std::vector<ImDrawList*> InterfaceCache::draw(const std::vector<UiElement*>& elements, const UiFonts& fonts,
                                              const UiLayout& layout, glm::ivec2 drawable_px) {
    under_->_PopUnusedDrawCmd();
    std::vector<Stretch> parts = stretches(elements, fonts, layout);
    for (size_t i = parts.size(); i < pictures_.size(); ++i) release(pictures_[i]);  // no stretch needs it now
    pictures_.resize(parts.size());
    std::vector<ImDrawList*> lists{under_.get()};
    for (size_t i = 0; i < parts.size(); ++i) {
        Picture& picture = pictures_[i];
        Stretch& part = parts[i];
        fit_picture(picture, part.kept_tiles, drawable_px);
        if (part.kept != picture.kept) {
            if (!part.kept.empty()) draw_picture(picture, part.kept_lists);
            picture.kept = std::move(part.kept);
            picture.tiles = part.kept_tiles;
        }
        lists.push_back(&lay_picture(picture));
        lists.insert(lists.end(), part.live_lists.begin(), part.live_lists.end());
    }
    return lists;
}

// Widgets in their order, each kept in its stretch's picture when it stood unchanged long enough
// and lies over nothing drawn live earlier in the stretch; one that would lie over such starts the
// next stretch, while there are pictures to spare. What covers most of the window (a dialog's
// dimming) stays live: it is a layer or two drawn live or from a picture alike, and kept it would
// take a picture the size of the window.
std::vector<InterfaceCache::Stretch> InterfaceCache::stretches(const std::vector<UiElement*>& elements,
                                                               const UiFonts& fonts, const UiLayout& layout) {
    for (auto& [element, widget] : widgets_) widget.seen = false;
    std::vector<Stretch> parts(1);
    parts.back().live_tiles = tiles_of(*under_, true);
    for (const UiElement* element : elements) {
        Widget& widget = draw_widget(*element, fonts, layout);
        if (widget.list->VtxBuffer.empty()) continue;
        const Tiles tiles = tiles_of(*widget.list, false);
        bool keep = widget.still_frames >= kStillFrames && tiles.count() * 2 <= size_t(columns_rows_.x * columns_rows_.y);
        if (keep && (tiles & parts.back().live_tiles).any()) {
            keep = parts.size() < kMaxPictures;
            if (keep) parts.emplace_back();
        }
        Stretch& part = parts.back();
        if (keep) {
            part.kept.push_back({element, widget.version});
            part.kept_lists.push_back(widget.list.get());
            part.kept_tiles |= tiles;
        } else {
            part.live_lists.push_back(widget.list.get());
            part.live_tiles |= tiles;
        }
    }
    std::erase_if(widgets_, [](const auto& entry) { return !entry.second.seen; });
    return parts;
}

InterfaceCache::Widget& InterfaceCache::draw_widget(const UiElement& element, const UiFonts& fonts, const UiLayout& layout) {
    Widget& widget = widgets_[&element];
    if (!widget.list) widget.list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& list = *widget.list;
    start_list(list, ImGui::GetIO().Fonts->TexID, display_);
    draw_ui_element(list, fonts, layout, element);
    list._PopUnusedDrawCmd();
    std::vector<ImVec4> shapes = command_shapes(list);
    widget.seen = true;
    if (same_as(list.VtxBuffer, widget.last_vertices) && same_as(list.IdxBuffer, widget.last_indices) &&
        same_shapes(shapes, widget.last_shapes)) {
        ++widget.still_frames;
        return widget;
    }
    keep_copy(list.VtxBuffer, widget.last_vertices);
    keep_copy(list.IdxBuffer, widget.last_indices);
    widget.last_shapes = std::move(shapes);
    ++widget.version;
    widget.still_frames = 0;
    return widget;
}

void InterfaceCache::mark_tiles(Tiles& tiles, ImVec2 min, ImVec2 max) const {
    if (max.x < 0.0f || max.y < 0.0f || min.x >= display_.x || min.y >= display_.y || min.x > max.x || min.y > max.y) return;
    auto tile = [&](float at, int count) { return std::clamp(int(std::floor(at / tile_)), 0, count - 1); };
    const int x0 = tile(min.x, columns_rows_.x), x1 = tile(max.x, columns_rows_.x);
    for (int y = tile(min.y, columns_rows_.y); y <= tile(max.y, columns_rows_.y); ++y)
        for (int x = x0; x <= x1; ++x) tiles.set(size_t(y * columns_rows_.x + x));
}

// The tiles under each command's triangles within its clip (the minimap's lines reach far past
// its frame): the box of each triangle for words scattered over the screen (`by_triangle`), else
// the box of all a command draws, a widget's triangles lying close together.
InterfaceCache::Tiles InterfaceCache::tiles_of(const ImDrawList& list, bool by_triangle) const {
    Tiles tiles;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        ImVec2 min(INFINITY, INFINITY), max(-INFINITY, -INFINITY);
        auto mark = [&] {
            mark_tiles(tiles, ImVec2(std::max(min.x, command.ClipRect.x), std::max(min.y, command.ClipRect.y)),
                       ImVec2(std::min(max.x, command.ClipRect.z), std::min(max.y, command.ClipRect.w)));
            min = ImVec2(INFINITY, INFINITY);
            max = ImVec2(-INFINITY, -INFINITY);
        };
        for (unsigned i = 0; i < command.ElemCount; ++i) {
            const ImVec2 at = list.VtxBuffer[int(command.VtxOffset + list.IdxBuffer[int(command.IdxOffset + i)])].pos;
            min = ImVec2(std::min(min.x, at.x), std::min(min.y, at.y));
            max = ImVec2(std::max(max.x, at.x), std::max(max.y, at.y));
            if (by_triangle && i % 3 == 2) mark();
        }
        mark();
    }
    return tiles;
}

// A picture covers the box around its tiles, in whole pixels, and holds no texture while empty.
void InterfaceCache::fit_picture(Picture& picture, const Tiles& tiles, glm::ivec2 drawable_px) {
    glm::ivec2 first(columns_rows_), last(-1);
    for (int y = 0; y < columns_rows_.y; ++y)
        for (int x = 0; x < columns_rows_.x; ++x)
            if (tiles.test(size_t(y * columns_rows_.x + x))) {
                first = glm::min(first, glm::ivec2(x, y));
                last = glm::max(last, glm::ivec2(x, y));
            }
    if (last.x < 0) {
        release(picture);
        picture.kept.clear();
        return;
    }
    const Vec2 scale = Vec2(drawable_px) / Vec2(display_.x, display_.y);
    const Vec2 display(display_.x, display_.y);
    const glm::ivec2 from_px(glm::floor(Vec2(first) * tile_ * scale));
    const glm::ivec2 to_px = glm::min(glm::ivec2(glm::ceil(glm::min(Vec2(last + 1) * tile_, display) * scale)), drawable_px);
    picture.origin = ImVec2(float(from_px.x) / scale.x, float(from_px.y) / scale.y);
    picture.extent = ImVec2(float(to_px.x - from_px.x) / scale.x, float(to_px.y - from_px.y) / scale.y);
    const glm::ivec2 size = to_px - from_px;
    if (picture.texture && size == picture.size) return;
    release(picture);
    picture.size = size;
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &picture.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    picture.kept.clear();  // a new picture holds nothing yet
}

// Drawn over a clear picture with the interface's own blend, the colours come out weighted by
// their cover and the alpha is the cover of all the layers together.
void InterfaceCache::draw_picture(Picture& picture, std::vector<ImDrawList*>& lists) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    render_draw_lists(lists, picture.origin, picture.extent);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    ++picture_redraws_;
}

// The picture over the tiles its widgets cover, a quad for each row's run of them, so no pixel is
// laid twice. GL's rows run bottom up.
ImDrawList& InterfaceCache::lay_picture(Picture& picture) {
    if (!picture.quads) picture.quads = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& list = *picture.quads;
    const ImTextureID texture = reinterpret_cast<ImTextureID>(intptr_t(picture.texture));
    start_list(list, texture, display_);
    if (picture.kept.empty()) {
        list._PopUnusedDrawCmd();
        return list;
    }
    list.AddCallback(blend_weighted_colours, nullptr);
    const Tiles& tiles = picture.tiles;
    for (int y = 0; y < columns_rows_.y; ++y)
        for (int x = 0; x < columns_rows_.x;) {
            if (!tiles.test(size_t(y * columns_rows_.x + x))) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < columns_rows_.x && tiles.test(size_t(y * columns_rows_.x + x))) ++x;
            const ImVec2 min(float(first) * tile_, float(y) * tile_);
            const ImVec2 max(std::min(float(x) * tile_, display_.x), std::min(float(y + 1) * tile_, display_.y));
            auto uv = [&](ImVec2 at) {
                return ImVec2((at.x - picture.origin.x) / picture.extent.x, 1.0f - (at.y - picture.origin.y) / picture.extent.y);
            };
            list.AddImage(texture, min, max, uv(min), uv(max));
        }
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    return list;
}
