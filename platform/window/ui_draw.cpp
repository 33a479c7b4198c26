/*
 * Paints the interface into an ImGui draw list: single elements, the map, the focus ring, badges,
 * and pictures and words pinned to places in the world. draw_ui_element has the layout turn an
 * element's rect into a screen rect, then picks a painter by the element's runtime type. Turned
 * elements are drawn upright first and their new vertices rotated afterwards. Text goes through
 * draw_text, which takes a font from UiFonts, so UiFonts::load must run before the first text.
 * World labels are projected by WorldToScreen and faded where they meet the rects that
 * interface_footprint collects.
 */
#include "platform/window/ui_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window/sprites.h"

namespace {
// The DejaVu font folder CMake found (fonts-dejavu-core); $BUSDRIVE_FONT_DIR overrides it.
constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

std::filesystem::path font_folder() {
    const char* chosen = std::getenv("BUSDRIVE_FONT_DIR");
    // The quoted name is an environment variable read at run time, the bare one a macro that holds
    // the folder from the build. A variable that is set but empty counts as unset.
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(BUSDRIVE_FONT_DIR);
}
// Must stay in ascending order: UiFonts::pick takes the first font that is large enough. With the
// limit below, 18 and 28 are oversampled twice across, 44 and 72 once.
constexpr float kFontSizes[] = {18.0f, 28.0f, 44.0f, 72.0f};
constexpr float kLargeFont = 40.0f;

ImVec2 v(Vec2 p) { return {p.x, p.y}; }

// Points into the caller's text and copies nothing, so a Line is valid only as long as that text
// is.
struct Line {
    const char* begin;
    const char* end;
};

// Splits at newlines, then wraps each paragraph at `width` on word boundaries.
std::vector<Line> wrap_lines(const ImFont& font, float size, std::string_view text, float width) {
    std::vector<Line> lines;
    const float scale = size / font.FontSize;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    // `<=` lets an empty last paragraph through: "a" followed by a newline gives two lines, the
    // second one empty. The step past the newline then moves `at` beyond `end` and stops the loop.
    while (at <= end) {
        const char* paragraph_end = std::find(at, end, '\n');
        const char* begin = at;
        // The body runs once even for an empty paragraph, so a blank line in the text keeps its
        // height.
        do {
            const char* wrap = width > 0.0f ? font.CalcWordWrapPositionA(scale, begin, paragraph_end, width) : paragraph_end;
            // If the width is too small for even one character, the wrap point may not advance;
            // taking one char regardless keeps the loop from running forever.
            if (wrap <= begin) wrap = std::min(paragraph_end, begin + 1);
            const char* line_end = wrap;
            while (line_end > begin && line_end[-1] == ' ') --line_end;
            // Trailing spaces are dropped so that centred and right-aligned lines are measured by
            // their visible part. The spaces after the break are skipped too, so the next line
            // starts with a word.
            lines.push_back({begin, line_end});
            begin = wrap;
            while (begin < paragraph_end && *begin == ' ') ++begin;
        } while (begin < paragraph_end);
        at = paragraph_end + 1;
    }
    return lines;
}

// The object's turn in the screen's plane, in degrees, counter-clockwise positive (the engine's
// roll: +X turning toward +Y, which is up the screen).
float screen_roll_deg(const SceneObject& object) {
    // Follows where the object's local +X ends up: a quarter turn takes it to +Y and gives 90
    // degrees. Just the local rotation counts here, not a parent's.
    const Vec3 x_axis = object.local_rotation() * Vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x_axis.y, x_axis.x));
}

// Turns the vertices drawn since `first_vertex` about `pivot`. Clip rects stay upright.
void rotate_drawn(ImDrawList& list, int first_vertex, Vec2 pivot, float roll_deg) {
    const float a = glm::radians(roll_deg), c = std::cos(a), s = std::sin(a);
    // `first_vertex` must be the buffer's size from before the shape was drawn; otherwise earlier
    // shapes would turn as well.
    for (int i = first_vertex; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const Vec2 d(p.x - pivot.x, p.y - pivot.y);  // y runs down the screen
        // The signs allow for y running down. At 90 degrees a point 10 to the right of the pivot
        // moves to 10 above it, which is counter-clockwise as seen on the screen.
        p = v(pivot + Vec2(d.x * c + d.y * s, -d.x * s + d.y * c));
    }
}

void draw_image_upright(ImDrawList& list, const UiImage& image, const ScreenRect& rect) {
    const ImU32 colour = to_imgui(image.colour);
    const float fill = image.fill_amount();
    // A full image takes the short way, with no dimmed copy beneath it and no clipping.
    if (image.fill_method == FillMethod::none || fill >= 1.0f) {
        draw_sprite(list, image.sprite, rect, colour);
        return;
    }
    draw_sprite(list, image.sprite, rect, scale_colour(colour, 0.45f, 0.35f));  // the empty part, dimmed
    if (fill <= 0.0f) return;
    if (image.fill_method == FillMethod::radial) {
        const float radius = std::min(rect.size().x, rect.size().y) * 0.5f;
        // The centre comes first because fill_fan spreads its triangles from the first point. The
        // pie is filled in the plain colour; the sprite itself shows just in the dimmed layer.
        std::vector<ImVec2> pie{v(rect.centre())};
        // The number of steps follows the filled share, so the rim looks equally smooth at
        // different amounts: half full uses 24 steps. At least two are kept for a sliver.
        const int steps = std::max(2, int(48 * fill));
        for (int i = 0; i <= steps; ++i) {
            // Begins at the top and runs clockwise: a quarter full covers -90 to 0 degrees, from
            // straight up to the right.
            const float angle = -0.5f * kPi + 2.0f * kPi * fill * float(i) / float(steps);
            pie.push_back(v(rect.centre() + Vec2(std::cos(angle), std::sin(angle)) * radius));
        }
        fill_fan(list, pie.data(), int(pie.size()), colour);
        return;
    }
    ScreenRect shown = rect;
    if (image.fill_method == FillMethod::horizontal) shown.max.x = rect.min.x + rect.size().x * fill;
    else shown.min.y = rect.max.y - rect.size().y * fill;
    // The sprite is drawn at full size and cut by the clip rect, so its shape is not squashed as
    // the fill changes. Horizontal fills grow from the left, the remaining case from the bottom:
    // 0.3 of a rect 200 wide shows its left 60. `true` keeps the clip inside the one already set,
    // and the pop below must match this push.
    list.PushClipRect(v(shown.min), v(shown.max), true);
    draw_sprite(list, image.sprite, rect, colour);
    list.PopClipRect();
}

// An image drawn at its object's local scale grows and shrinks from its rect's top left corner, so
// a bar scaled along x keeps its left end (the health bar).
ScreenRect scaled_from_corner(const UiImage& image, ScreenRect rect) {
    const Vec3 scale = image.object().local_scale();
    // Negative scales are held at zero, which leaves an empty rect that draw_sprite skips. With x
    // scale 0.5, a bar 200 wide becomes 100 wide and its left edge stays put.
    rect.max = rect.min + rect.size() * glm::max(Vec2(scale.x, scale.y), Vec2(0.0f));
    return rect;
}

// An image turned by its object's roll spins about its rect's centre (the gauge's needle).
void draw_image(ImDrawList& list, const UiImage& image, const ScreenRect& placed) {
    const ScreenRect rect = scaled_from_corner(image, placed);
    // Taken before drawing, so that exactly this image's vertices are turned. The pivot is the
    // centre of the scaled rect, not of the placed one.
    const int first_vertex = list.VtxBuffer.Size;
    draw_image_upright(list, image, rect);
    const float roll_deg = screen_roll_deg(image.object());
    if (std::fabs(roll_deg) > 0.01f) rotate_drawn(list, first_vertex, rect.centre(), roll_deg);
}

void draw_slider(ImDrawList& list, const UiSlider& slider, const ScreenRect& rect) {
    const float span = slider.max_value - slider.min_value;
    // A slider whose ends are equal would divide by zero, so it shows as empty. Values outside the
    // range are held at its ends: with limits 0 and 10, a value of 2.5 puts the knob a quarter of
    // the way along.
    const float t = span != 0.0f ? std::clamp((slider.value - slider.min_value) / span, 0.0f, 1.0f) : 0.0f;
    const float thickness = std::max(4.0f, rect.size().y * 0.36f);
    const float y = rect.centre().y;
    const Vec2 a(rect.min.x, y - thickness * 0.5f), b(rect.max.x, y + thickness * 0.5f);
    list.AddRectFilled(v(a), v(b), IM_COL32(20, 30, 50, 150), thickness * 0.5f);
    const float x = rect.min.x + rect.size().x * t;
    if (t > 0.0f) list.AddRectFilled(v(a), v({x, b.y}), IM_COL32(255, 196, 40, 255), thickness * 0.5f);
    // A faint dark disc 2 units lower serves as the knob's shadow and must come before the white
    // one. At either end of the range the knob reaches past the rect by its radius.
    list.AddCircleFilled(v({x, y + 2.0f}), thickness * 0.85f, IM_COL32(0, 0, 0, 60), 24);
    list.AddCircleFilled(v({x, y}), thickness * 0.85f, IM_COL32(255, 255, 255, 255), 24);
}

// The lip is the face's shape moved down by `lip`. Under an opaque face only its bottom band shows,
// so only that band is filled: the same picture for a third of the pixels a full rect would take.
void draw_button_lip(ImDrawList& list, const ScreenRect& rect, float lip, float radius, Colour colour) {
    const Vec2 lip_min = rect.min + Vec2(0.0f, lip);
    // The band starts where the face's lower corners begin to curve, since the lip shows through
    // beside them. With a rect 100 high, a lip of 6 and a radius of 26 it begins at 68, so 32 of
    // the height are filled.
    const float band_top = rect.max.y - lip - radius;
    // The full shape is needed when the face is translucent, as a missing upper part would show
    // through it, and when the button is so low that the band would run into the lip's upper
    // corners.
    if (colour.a < 1.0f || band_top < lip_min.y + radius) {
        list.AddRectFilled(v(lip_min), v(rect.max), to_imgui(colour), radius);
        return;
    }
    list.AddRectFilled(v({rect.min.x, band_top}), v(rect.max), to_imgui(colour), radius, ImDrawFlags_RoundCornersBottom);
}

// A raised, rounded touch button: a darker lip below the face, which drops onto it while held.
void draw_button(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const UiButton& button,
                 const ScreenRect& rect) {
    Colour face = button.colour;
    // A disabled button moves 60% of the way to mid grey and loses 30% of its opacity: a channel
    // of 1.0 becomes 0.73. Its alpha is then below 1, so draw_button_lip fills the whole lip.
    if (!button.interactable) face = Colour(glm::mix(Vec3(face), Vec3(0.55f), 0.6f), face.a * 0.7f);
    const float lip = layout.px(6.0f);
    const float radius = std::min(rect.size().y * 0.3f, layout.px(26.0f));
    const bool held = button.is_held && button.interactable;
    // The face has the same size in both states and shifts down by `lip` while held, where it
    // covers the lip's shape exactly. The icon and label are placed from `top`, so they move with
    // it.
    const ScreenRect top{rect.min + Vec2(0.0f, held ? lip : 0.0f), rect.max - Vec2(0.0f, held ? 0.0f : lip)};
    draw_button_lip(list, rect, lip, radius, Colour(Vec3(face) * 0.62f, face.a));
    list.AddRectFilled(v(top.min), v(top.max), to_imgui(Colour(Vec3(face) * (held ? 0.88f : 1.0f), face.a)), radius);
    // A faint white gloss over the upper part of the face, scaled by the face's alpha so that it
    // fades along with a disabled button.
    list.AddRectFilled(v(top.min + Vec2(radius * 0.5f, top.size().y * 0.08f)),
                       v({top.max.x - radius * 0.5f, top.min.y + top.size().y * 0.42f}),
                       to_imgui(Colour(1.0f, 1.0f, 1.0f, 0.16f * face.a)), radius * 0.7f);
    const ImU32 ink = to_imgui(Colour(1.0f, 1.0f, 1.0f, button.interactable ? 1.0f : 0.75f));
    ScreenRect label_rect{top.min + Vec2(top.size().y * 0.15f, 0.0f), top.max - Vec2(top.size().y * 0.15f, 0.0f)};
    // The name is checked first because draw_sprite would paint a rounded rectangle for an unknown
    // one, which would look like an icon.
    if (!button.sprite.empty() && is_known_sprite(button.sprite)) {
        const float icon = top.size().y * 0.62f;
        // An icon alone is centred; with a label it moves to the left and the label's rect starts
        // after it. On a face 60 high the icon is 37.2 across, centred 33 from the left, and the
        // label begins at about 55.
        const Vec2 centre = button.label.empty() ? top.centre() : Vec2(top.min.x + top.size().y * 0.55f, top.centre().y);
        draw_sprite(list, button.sprite, {centre - Vec2(icon * 0.5f), centre + Vec2(icon * 0.5f)}, ink);
        label_rect.min.x = button.label.empty() ? label_rect.min.x : centre.x + icon * 0.6f;
    }
    if (button.label.empty()) return;
    float size = std::min(top.size().y * 0.46f, layout.px(40.0f));
    const ImFont* font = fonts.pick(size, true);
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, button.label.c_str()).x;
    // Text width grows in proportion to its size, so one division is enough: a label 200 wide with
    // room for 150 is drawn at 0.75 of its size.
    if (width > label_rect.size().x && width > 0.0f) size *= label_rect.size().x / width;
    draw_text(list, fonts, button.label, label_rect, ink, {size, true, TextAlign::centre, true, false});
}
}  // namespace

ImU32 to_imgui(Colour colour) {
    // Keeps the channels within 0..1 before they are packed into eight bits each.
    const Colour c = glm::clamp(colour, Colour(0.0f), Colour(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

void UiFonts::load(ImGuiIO& io, float pixel_ratio) {
    pixel_ratio_ = std::max(1.0f, pixel_ratio);
    const std::string regular = (font_folder() / kRegularFont).string();
    const std::string bold = (font_folder() / kBoldFont).string();
    // Both files are required, so the regular and bold lists never mix a loaded font with the
    // built-in one.
    const bool have_files = std::filesystem::exists(regular) && std::filesystem::exists(bold);
    if (!have_files)
        log_error("interface: fonts not found in " + font_folder().string() +
                  " (install fonts-dejavu-core, or set BUSDRIVE_FONT_DIR); using the built-in font");
    // Only the atlas's used rows are kept, and large sizes are rasterised once across: their
    // glyphs are many pixels wide, so sub-pixel placement shows no more. Half the atlas goes.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // Adds one font per size to both lists, in the same ascending order. The lists are not cleared
    // first, so load is meant to run once: a second call would break the order that pick depends
    // on.
    for (float size : kFontSizes) {
        ImFontConfig config;
        config.OversampleH = size >= kLargeFont ? 1 : 2;
        // Glyphs are rasterised for the display's real pixels: size 28 at a pixel ratio of 2 is
        // built at 56. pick multiplies by the same ratio when it compares.
        const float px = size * pixel_ratio_;
        regular_.push_back(have_files ? io.Fonts->AddFontFromFileTTF(regular.c_str(), px, &config) : io.Fonts->AddFontDefault());
        bold_.push_back(have_files ? io.Fonts->AddFontFromFileTTF(bold.c_str(), px, &config) : io.Fonts->AddFontDefault());
    }
}

ImFont* UiFonts::pick(float size, bool bold) const {
    const auto& fonts = bold ? bold_ : regular_;
    // Accepts a font up to a tenth smaller than asked, since a slight enlargement is hard to see:
    // at ratio 1, size 30 needs 27 and gets the 28 font. Size 100 needs 90, finds none and falls
    // back to the largest, which is then scaled up. The lists must not be empty here.
    for (ImFont* font : fonts)
        if (font->FontSize >= size * pixel_ratio_ * 0.9f) return font;
    return fonts.back();
}

void draw_text(ImDrawList& list, const UiFonts& fonts, std::string_view text, const ScreenRect& rect, ImU32 colour,
               const TextStyle& style) {
    if (text.empty() || style.size < 1.0f) return;
    const ImFont* font = fonts.pick(style.size, style.bold);
    // A width of 0 turns wrapping off and leaves just the breaks at newlines.
    const std::vector<Line> lines = wrap_lines(*font, style.size, text, style.wrap ? rect.size().x : 0.0f);
    const float line_height = style.size * 1.12f;
    // Centres the block of lines on the rect, then adds half the spare space of a line. Three
    // lines of size 20 take 67.2, so the block starts 33.6 above the centre and the first glyphs
    // 1.2 lower. Nothing is clipped: text taller or wider than the rect runs past it.
    float y = rect.centre().y - line_height * float(lines.size()) * 0.5f + (line_height - style.size) * 0.5f;
    // A backdrop with zero alpha means none. It has to be painted before the text, so the lines
    // are measured once here for the widest of them and again when they are drawn.
    if (style.backdrop & IM_COL32_A_MASK) {
        float widest = 0.0f;
        for (const Line& line : lines) widest = std::max(widest, font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, line.begin, line.end).x);
        // Uses the same alignment rule as the lines below, so the backdrop hugs the text and not
        // the whole rect.
        const float left = style.align == TextAlign::left    ? rect.min.x
                           : style.align == TextAlign::right ? rect.max.x - widest
                                                             : rect.centre().x - widest * 0.5f;
        const Vec2 pad(style.size * 0.5f, style.size * 0.15f);
        const float top = rect.centre().y - line_height * float(lines.size()) * 0.5f;
        list.AddRectFilled(v(Vec2(left, top) - pad), v(Vec2(left + widest, top + line_height * float(lines.size())) + pad),
                           style.backdrop, style.size * 0.45f);
    }
    // The shadow's alpha follows the text's: 90 under opaque text, about 45 under half-transparent
    // text. Faded world labels therefore do not keep a strong shadow.
    const ImU32 shadow = IM_COL32(0, 0, 0, int(90 * ImGui::ColorConvertU32ToFloat4(colour).w));
    const float drop = std::max(1.0f, style.size * 0.06f);
    for (const Line& line : lines) {
        const float width = font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = rect.min.x;
        if (style.align == TextAlign::centre) x = rect.centre().x - width * 0.5f;
        else if (style.align == TextAlign::right) x = rect.max.x - width;
        if (style.shadow) list.AddText(font, style.size, {x, y + drop}, shadow, line.begin, line.end);
        list.AddText(font, style.size, {x, y}, colour, line.begin, line.end);
        y += line_height;
    }
}

MapPointerShape map_pointer_shape(Vec2 at, Vec3 world_forward, float size) {
    const Vec3 flat = normalised(Vec3(world_forward.x, -world_forward.z, 0.0f));  // north up the screen
    // A heading straight up or down has no direction on the map once its height is dropped; the
    // pointer then points north.
    const Vec2 ahead = glm::length(flat) > 0.0f ? Vec2(flat) : Vec2(0.0f, -1.0f);
    const Vec2 right(-ahead.y, ahead.x);  // the screen's right of the heading (y runs down)
    const Vec2 base = at + ahead * (size * 0.1f);
    // For size 20 the body's radius is 11, the tip lies 26 ahead, and the nose's base corners sit
    // 2 ahead and 10 to each side. That is about 10.2 from the centre, inside the body, so the two
    // shapes join.
    return {at, size * 0.55f, at + ahead * (size * 1.3f), base - right * (size * 0.5f), base + right * (size * 0.5f)};
}

namespace {
// The nose under the body, both outlined dark so the marker stands out on road and grass alike.
void draw_map_pointer(ImDrawList& list, const MapPointerShape& shape, Colour colour, float outline_px) {
    const ImU32 edge = IM_COL32(20, 24, 40, 230), fill = to_imgui(colour);
    // A stroke spreads to both sides of the edge, so twice the thickness leaves `outline_px`
    // outside. Both dark shapes come before both fills; otherwise an outline would cut across the
    // joint of nose and body.
    list.AddTriangle(v(shape.tip), v(shape.base_right), v(shape.base_left), edge, outline_px * 2.0f);
    list.AddCircleFilled(v(shape.centre), shape.body_radius + outline_px, edge);
    list.AddTriangleFilled(v(shape.tip), v(shape.base_right), v(shape.base_left), fill);
    list.AddCircleFilled(v(shape.centre), shape.body_radius, fill);
}
}  // namespace

// North up: world +Z is up the screen, +X to the right.
void draw_map(ImDrawList& list, const Engine& engine, const UiLayout& layout, const UiMap& map, const ScreenRect& rect) {
    const float radius = layout.px(18.0f);
    list.AddRectFilled(v(rect.min), v(rect.max), to_imgui(map.background), radius);
    const SceneObject* pointer = map.pointer.get();
    // The map is centred on the pointer's object, so without one there is nothing to place and the
    // background stays empty.
    if (!pointer) return;
    const Vec3 centre = pointer->position();
    // `view_m` is the stretch of world across the map's width, held to at least 1 to avoid
    // dividing by zero. On a map 200 wide showing 100 m, a metre is 2 units, and a point 30 m
    // north lies 60 above the middle.
    const float scale = rect.size().x / std::max(map.view_m, 1.0f);  // screen units per metre
    const Vec2 middle = rect.centre();
    auto to_screen = [&](Vec3 world) { return middle + Vec2(world.x - centre.x, -(world.z - centre.z)) * scale; };
    // Lines and marks can lie far outside the view; the clip cuts them at the map's edge.
    list.PushClipRect(v(rect.min), v(rect.max), true);
    for (const std::vector<Vec3>& line : map.lines) {
        std::vector<ImVec2> points;
        for (const Vec3& point : line) points.push_back(v(to_screen(point)));
        list.AddPolyline(points.data(), int(points.size()), to_imgui(map.line_colour), 0, std::max(2.0f, map.line_width_m * scale));
    }
    const float outline_px = std::max(1.0f, layout.px(1.5f));
    // Walks the engine's objects on each draw, passing over hidden ones and those without a
    // MapMark.
    engine.for_each_object([&](SceneObject& object) {
        const MapMark* mark = object.is_shown() ? object.get<MapMark>() : nullptr;
        if (!mark) return;
        const Vec2 at = to_screen(object.position());
        if (mark->shows_heading)
            draw_map_pointer(list, map_pointer_shape(at, object.forward(), layout.px(mark->size_px)), mark->colour, outline_px);
        else
            list.AddCircleFilled(v(at), layout.px(mark->size_px) * 0.5f, to_imgui(mark->colour));
    });
    // Drawn after the other marks so that none of them covers it. `centre` maps to the middle of
    // the rect.
    draw_map_pointer(list, map_pointer_shape(to_screen(centre), pointer->forward(), layout.px(15.0f)), map.pointer_colour,
                     outline_px);
    list.PopClipRect();
    // The frame comes after the pop because the clip would cut off the outer half of its stroke.
    // It also covers the square ends of lines at the rounded corners.
    list.AddRect(v(rect.min), v(rect.max), IM_COL32(255, 255, 255, 160), radius, 0, std::max(1.5f, layout.px(3.0f)));
}

void draw_ui_element(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const UiElement& element) {
    // The first matching type wins, and an element of none of these types draws nothing.
    const ScreenRect rect = layout.place(element.rect);
    if (auto* map = dynamic_cast<const UiMap*>(&element)) {
        draw_map(list, map->object().engine(), layout, *map, rect);
    } else if (auto* image = dynamic_cast<const UiImage*>(&element)) {
        draw_image(list, *image, rect);
    } else if (auto* text = dynamic_cast<const UiText*>(&element)) {
        // The bold limit is compared with the unscaled font_px, so a text keeps its weight when
        // the window changes size.
        draw_text(list, fonts, text->text, rect, to_imgui(text->colour),
                  {layout.px(text->font_px), text->font_px >= 30.0f, text->align, true, true, to_imgui(text->backdrop)});
    } else if (auto* slider = dynamic_cast<const UiSlider*>(&element)) {
        draw_slider(list, *slider, rect);
    } else if (auto* button = dynamic_cast<const UiButton*>(&element)) {
        const int first_vertex = list.VtxBuffer.Size;
        draw_button(list, fonts, layout, *button, rect);
        const float roll_deg = screen_roll_deg(button->object());  // a spinning button
        if (std::fabs(roll_deg) > 0.01f) rotate_drawn(list, first_vertex, rect.centre(), roll_deg);
    }
}

void draw_focus_ring(ImDrawList& list, const UiLayout& layout, const ScreenRect& rect) {
    const float gap = layout.px(5.0f), width = std::max(3.0f, layout.px(5.0f));
    // Half the stroke is added to the gap, so the yellow ring's inner edge stays `gap` away from
    // the element. The radius is the one draw_button uses plus the gap, which keeps the corners
    // parallel.
    const ScreenRect ring{rect.min - Vec2(gap + width * 0.5f), rect.max + Vec2(gap + width * 0.5f)};
    const float radius = std::min(rect.size().y * 0.3f, layout.px(26.0f)) + gap;
    // The wider dark ring goes first and shows on both sides of the yellow one, so the focus
    // stands out on light backgrounds too.
    list.AddRect(v(ring.min), v(ring.max), IM_COL32(20, 24, 40, 230), radius, 0, width + std::max(2.0f, layout.px(4.0f)));
    list.AddRect(v(ring.min), v(ring.max), IM_COL32(255, 236, 64, 255), radius, 0, width);
}

// focal_px_ is how many pixels one metre covers at a distance of one metre: a window 1000 high
// with a 90 degree field of view gives 500. The window's height must not be zero, as it divides
// here.
WorldToScreen::WorldToScreen(const CameraView& camera, Vec2 window_size)
    : view_projection_(camera.projection(window_size.x / window_size.y) * camera.view()),
      focal_px_(window_size.y * 0.5f / std::tan(glm::radians(camera.fov_deg) * 0.5f)),
      near_m_(camera.near_m),
      window_(window_size) {}

std::optional<WorldToScreen::Spot> WorldToScreen::project(Vec3 position) const {
    const Vec4 clip = view_projection_ * Vec4(position, 1.0f);
    // clip.w serves as the distance ahead of the camera. Stopping at the near distance avoids
    // dividing by zero and drops points behind the camera, which would otherwise come out
    // mirrored. Points beyond the window's edges still give a spot.
    if (clip.w <= near_m_) return std::nullopt;
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Flips y, because it runs up in normalised coordinates and down on the screen: (0, 0) lands
    // in the middle, (1, 1) in the top right corner. With a focal value of 500, something 50 m
    // away is drawn at 10 pixels per metre.
    return Spot{{(ndc.x * 0.5f + 0.5f) * window_.x, (0.5f - ndc.y * 0.5f) * window_.y}, focal_px_ / clip.w};
}

void draw_world_images(ImDrawList& list, const std::vector<WorldImage>& images, const CameraView& camera, Vec2 window_size) {
    const WorldToScreen projector(camera, window_size);
    for (const WorldImage& image : images) {
        const auto spot = projector.project(image.position);
        if (!spot) continue;
        const Vec2 half = image.size_m * spot->px_per_m * 0.5f;
        // Skips pictures less than 4 pixels high. The rest are painted in the order given, so a
        // later one covers an earlier one whatever their distances.
        if (half.y < 2.0f) continue;
        draw_sprite(list, image.sprite, {spot->at - half, spot->at + half}, to_imgui(image.colour));
    }
}

std::vector<ScreenRect> interface_footprint(const UiLayout& layout, const std::vector<UiElement*>& elements) {
    std::vector<ScreenRect> footprint;
    const float screen_area = layout.window.x * layout.window.y;
    for (const UiElement* element : elements) {
        if (auto* text = dynamic_cast<const UiText*>(element); text && text->text.empty()) continue;
        const ScreenRect rect = layout.place(element->rect);
        // Elements that take half the screen or more are left out; a full-screen backdrop would
        // otherwise count as covering every world label.
        if (rect.size().x * rect.size().y < screen_area * 0.5f) footprint.push_back(rect);
    }
    return footprint;
}

namespace {
// Two rects overlap when they do so on both axes. The comparisons are strict, so rects that merely
// share an edge do not count.
bool lands_on(const ScreenRect& label, const std::vector<ScreenRect>& footprint) {
    return std::any_of(footprint.begin(), footprint.end(), [&](const ScreenRect& r) {
        return label.min.x < r.max.x && r.min.x < label.max.x && label.min.y < r.max.y && r.min.y < label.max.y;
    });
}
}  // namespace

void draw_world_text(ImDrawList& list, const UiFonts& fonts, const std::vector<WorldText>& texts, const CameraView& camera,
                     Vec2 window_size, const std::vector<ScreenRect>& footprint) {
    constexpr float kFaint = 0.2f;
    constexpr float kWidestShare = 0.35f;
    const WorldToScreen projector(camera, window_size);
    for (const WorldText& text : texts) {
        const auto spot = projector.project(text.position);
        if (!spot) continue;
        const Vec2 at = spot->at;
        // Size in pixels follows distance, up to 160. A text 0.5 m high at 20 pixels per metre is
        // 10 high; below 5 it is skipped as unreadable.
        float size = std::min(160.0f, text.size_m * spot->px_per_m);
        if (size < 5.0f) continue;
        // Close up, a sign's words would fill the screen: they never grow wider than a share of it.
        float width = fonts.pick(size, true)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.text.c_str()).x;
        if (const float widest = kWidestShare * window_size.x; width > widest) {
            // Shrinks the text in proportion. In a window 1000 wide the limit is 350, so words 700
            // wide at size 100 are drawn at size 50.
            size *= widest / width;
            width = widest;
        }
        // `rect` is made far wider than the words and just centres them on the spot; `ink` is the
        // tight box around them, used for the overlap test.
        const ScreenRect rect{at - Vec2(window_size.x, size), at + Vec2(window_size.x, size)};
        const ScreenRect ink{at - Vec2(width * 0.5f, size * 0.5f), at + Vec2(width * 0.5f, size * 0.5f)};
        Colour colour = text.colour;
        // A label that meets the interface is dimmed to a fifth of its alpha, not hidden, so the
        // controls stay readable while the label can still be noticed.
        if (lands_on(ink, footprint)) colour.a *= kFaint;
        draw_text(list, fonts, text.text, rect, to_imgui(colour), {size, true, TextAlign::centre, true});
    }
}

void draw_frame_rate(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, std::string_view text) {
    const ScreenRect rect = layout.place({{1.0f, 1.0f}, {-80.0f, -24.0f}, {140.0f, 36.0f}});
    list.AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), IM_COL32(10, 14, 24, 180),
                       layout.px(8.0f));
    TextStyle style;
    style.size = layout.px(22.0f);
    draw_text(list, fonts, text, rect, IM_COL32(255, 255, 255, 255), style);
}

void draw_notice(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, std::string_view text) {
    constexpr Vec2 kSize_ref{720.0f, 64.0f};
    const ScreenRect rect = layout.place({{0.5f, 0.0f}, {0.0f, 160.0f}, kSize_ref});
    // The radius is half the notice's reference height, which gives it round ends: 32 of 64 before
    // scaling.
    list.AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), IM_COL32(10, 14, 24, 220),
                       layout.px(kSize_ref.y * 0.5f));
    TextStyle style;
    style.size = layout.px(28.0f);
    style.bold = true;
    draw_text(list, fonts, text, rect, IM_COL32(255, 255, 255, 255), style);
}

// Under the Camera button, clear of the clocks beside the points, the fill meters and mission hints
// in the middle and the health bar further down.
UiRect autopilot_badge_rect() { return {{1.0f, 0.0f}, {-180.0f, 108.0f}, {140.0f, 40.0f}}; }

void draw_autopilot_badge(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout) {
    // Takes its place from autopilot_badge_rect, so other code that asks for that rect gets the
    // spot where the badge is really drawn.
    const UiRect badge = autopilot_badge_rect();
    const ScreenRect rect = layout.place(badge);
    list.AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), IM_COL32(200, 40, 30, 230),
                       layout.px(badge.size.y * 0.5f));
    TextStyle style;
    style.size = layout.px(21.0f);
    style.bold = true;
    draw_text(list, fonts, "AUTOPILOT", rect, IM_COL32(255, 255, 255, 255), style);
}
