/*
 * Paints small pictures into an ImGui draw list from circles, rectangles, polygons and stroked
 * paths. draw_sprite looks a name up in a table of function pointers and calls the match with the
 * target rect and one packed colour; a name without a match gets a plain rounded rectangle. Many
 * drawers first cut the rect down to a centred square and place their parts as shares of its side,
 * so a picture scales with its rect. Darker and lighter parts are derived from the one colour
 * through scale_colour. Parts are painted back to front, so the order of calls inside a drawer
 * decides what covers what.
 */
#include "platform/window/sprites.h"

#include <algorithm>
#include <cmath>

namespace {

using Drawer = void (*)(ImDrawList&, const ScreenRect&, ImU32);

ImVec2 v(Vec2 p) { return {p.x, p.y}; }

// The largest square centred in the rect: icons keep their proportions.
ScreenRect square_in(const ScreenRect& r) {
    // The shorter side sets the square: a rect 100 wide and 40 high gives a 40 by 40 square with
    // 30 free on its left and right.
    const float side = std::min(r.size().x, r.size().y);
    const Vec2 half(side * 0.5f);
    return {r.centre() - half, r.centre() + half};
}

// Reads the width alone, so it is meant for the result of square_in, where width and height are
// equal.
float side_of(const ScreenRect& r) { return r.size().x; }

// `fraction` is the corner radius as a share of the shorter side. At 0.5 the ends are half circles
// (a 200 by 40 rect gets radius 20) until the cap of 28 takes over, once the shorter side passes
// 56.
void rounded(ImDrawList& l, const ScreenRect& r, ImU32 c, float fraction) {
    const float radius = std::min(std::min(r.size().x, r.size().y) * fraction, 28.0f);
    l.AddRectFilled(v(r.min), v(r.max), c, radius);
}

void plain(ImDrawList& l, const ScreenRect& r, ImU32 c) { rounded(l, r, c, 0.18f); }

// Four layers that must stay in this order: the shadow, the face over it, a lighter strip along
// the top, and the darker outline last so that the strip does not cover it.
void panel(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const float radius = std::min(std::min(r.size().x, r.size().y) * 0.08f, 22.0f);
    // Brightness 0 turns the colour black and alpha 0.25 keeps a quarter of its opacity, so the
    // shadow fades together with a translucent panel. It sits 5 units lower and shows below the
    // face.
    l.AddRectFilled(v(r.min + Vec2(0, 5)), v(r.max + Vec2(0, 5)), scale_colour(c, 0.0f, 0.25f), radius);
    l.AddRectFilled(v(r.min), v(r.max), c, radius);
    // The strip is 12% of the height but at most 30: a panel 400 high would give 48 and gets 30.
    // Its lower corners stay square because they lie in the middle of the face.
    l.AddRectFilled(v(r.min), v({r.max.x, r.min.y + std::min(r.size().y * 0.12f, 30.0f)}), scale_colour(c, 1.15f),
                    radius, ImDrawFlags_RoundCornersTop);
    l.AddRect(v(r.min), v(r.max), scale_colour(c, 0.7f), radius, 0, 2.5f);
}

void star(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    // With one point straight up, the star reaches 0.5 of the side above its centre but only about
    // 0.40 below, as its lower points sit at 54 degrees. Moving it down by 0.04 makes the two gaps
    // nearly equal.
    const Vec2 centre = s.centre() + Vec2(0.0f, side_of(s) * 0.04f);
    const float outer = side_of(s) * 0.5f, inner = outer * 0.45f;
    ImVec2 points[12];
    points[0] = v(centre);
    // Ten rim points 36 degrees apart, outer and inner by turns, starting at the top. The eleventh
    // repeats the first through `i % 10`, because the fan in fill_fan does not join its last rim
    // point to its first; without it one wedge would stay open.
    for (int i = 0; i <= 10; ++i) {
        const float angle = -0.5f * kPi + kPi * float(i % 10) / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        points[i + 1] = v(centre + Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    fill_fan(l, points, 12, c);
}

void lock(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    const Vec2 top(s.centre().x, s.min.y + side * 0.36f);
    // With y running down, the angles from pi to 2 pi pass over the top, from the left end of the
    // shackle to its right end, and the next point adds the right leg.
    l.PathArcTo(v(top), side * 0.24f, kPi, 2.0f * kPi, 16);
    l.PathLineTo(v(top + Vec2(side * 0.24f, side * 0.12f)));
    l.PathStroke(c, 0, side * 0.1f);
    // PathStroke empties the path, so the left leg is a stroke of its own that ends where the arc
    // began. Both legs reach 0.48 of the side, just inside the body that starts at 0.45, which
    // hides their ends.
    l.PathLineTo(v(top + Vec2(-side * 0.24f, side * 0.12f)));
    l.PathLineTo(v(top + Vec2(-side * 0.24f, 0.0f)));
    l.PathStroke(c, 0, side * 0.1f);
    l.AddRectFilled(v({s.min.x + side * 0.14f, s.min.y + side * 0.45f}), v({s.max.x - side * 0.14f, s.max.y}), c, side * 0.08f);
    // The keyhole is not cut out: it is a circle and a bar in a darker shade, painted after the
    // body.
    l.AddCircleFilled(v({s.centre().x, s.min.y + side * 0.68f}), side * 0.07f, scale_colour(c, 0.3f));
    l.AddRectFilled(v({s.centre().x - side * 0.03f, s.min.y + side * 0.68f}), v({s.centre().x + side * 0.03f, s.min.y + side * 0.86f}),
                    scale_colour(c, 0.3f));
}

// The speed dial's scale: it starts kDialStart_deg counter-clockwise from straight up and runs
// clockwise through kDialSweep_deg. The needle sprite points at the start, so a needle image
// turned clockwise by a share of the sweep points at that share of the scale (the speed gauge
// turns it 0.8 degrees per unit shown: the scale reads 0 to 250).
constexpr float kDialStart_deg = 100.0f;
// With the start 100 degrees to the left of straight up, a sweep of 200 ends 100 degrees to the
// right of it. The scale is symmetric and leaves 160 degrees open at the bottom.
constexpr float kDialSweep_deg = 200.0f;
constexpr int kDialTicks = 10;  // intervals; every fifth tick is long

// The screen direction (y down) of `share` along the dial's scale.
Vec2 dial_direction(float share) {
    // On a screen with y down, -90 degrees is straight up. Share 0 gives -190 degrees, just below
    // the left horizontal, 0.5 gives -90, and 1 gives 10, just below the right horizontal. The
    // result has length 1, so callers multiply it by a radius.
    const float angle = glm::radians(-90.0f - kDialStart_deg + kDialSweep_deg * share);
    return {std::cos(angle), std::sin(angle)};
}

// A round dial: a dark face, the scale's arc with its ticks, and the open part at the bottom for
// a readout.
void meter(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float radius = side_of(s) * 0.5f;
    const Vec2 centre = s.centre();
    l.AddCircleFilled(v(centre), radius, scale_colour(c, 0.25f, 0.7f), 40);
    // The same angle as dial_direction(0), so the arc and the ticks share their start. The stroke
    // covers 0.81 to 0.91 of the radius, and the ticks stop at 0.74, which leaves a gap between
    // them.
    const float start = glm::radians(-90.0f - kDialStart_deg);
    l.PathArcTo(v(centre), radius * 0.86f, start, start + glm::radians(kDialSweep_deg), 40);
    l.PathStroke(c, 0, radius * 0.1f);
    // Ten intervals need eleven ticks, hence `<=`. Ticks 0, 5 and 10 are the long ones. The lower
    // bounds of 3 and 2 on the thickness keep ticks visible on a small dial.
    for (int i = 0; i <= kDialTicks; ++i) {
        const Vec2 dir = dial_direction(float(i) / float(kDialTicks));
        const bool major = i % 5 == 0;
        l.AddLine(v(centre + dir * radius * (major ? 0.56f : 0.62f)), v(centre + dir * radius * 0.74f), c,
                  major ? std::max(3.0f, radius * 0.05f) : std::max(2.0f, radius * 0.025f));
    }
}

// A gauge needle pivoting on the rect's centre and pointing at the dial's zero: as long as the
// rect's longer side, as wide at the hub as its shorter side, with a short tail behind the hub.
void needle(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    // The length runs from the hub to the tip, so the needle reaches past its rect: with a rect 20
    // by 100 the tip is 100 from the centre. The hub must stay on the rect's centre, since
    // draw_image in ui_draw.cpp turns the drawn vertices about that point.
    const float length = std::max(r.size().x, r.size().y), width = std::min(r.size().x, r.size().y);
    const Vec2 centre = r.centre(), along = dial_direction(0.0f), across(-along.y, along.x);
    const Vec2 tip = centre + along * length, tail = centre - along * (length * 0.18f);
    // The corners go round the blade in order, as the convex fill requires: 0.7 of the width
    // across at the tail, tapering to 0.16 at the tip.
    const ImVec2 blade[4] = {v(tail + across * (width * 0.35f)), v(tip + across * (width * 0.08f)),
                             v(tip - across * (width * 0.08f)), v(tail - across * (width * 0.35f))};
    l.AddConvexPolyFilled(blade, 4, c);
    l.AddCircleFilled(v(centre), width * 0.75f, c, 20);
    l.AddCircleFilled(v(centre), width * 0.3f, scale_colour(c, 0.35f), 16);
}

// A chunky arrow pointing along `dir` (a unit axis).
void arrow(ImDrawList& l, const ScreenRect& r, ImU32 c, Vec2 dir) {
    const ScreenRect s = square_in(r);
    const float h = side_of(s) * 0.5f;
    // `side` is `dir` turned a quarter circle, which lets one set of coordinates serve the four
    // directions. `at` takes shares of half the square's side: in a 100 by 100 square, at(0.9, 0)
    // lies 45 from the centre along `dir`.
    const Vec2 side(-dir.y, dir.x), centre = s.centre();
    auto at = [&](float along, float across) { return v(centre + dir * (along * h) + side * (across * h)); };
    ImVec2 head[3] = {at(0.9f, 0.0f), at(0.05f, 0.75f), at(0.05f, -0.75f)};
    l.AddTriangleFilled(head[0], head[1], head[2], c);
    // The shaft runs up to 0.1, past the head's base at 0.05, so the two shapes overlap and no
    // seam shows.
    l.AddQuadFilled(at(0.1f, 0.3f), at(-0.85f, 0.3f), at(-0.85f, -0.3f), at(0.1f, -0.3f), c);
}

void bus(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    // The bus fills the rect's width, with its height held to 0.55 of that width and centred: a
    // 100 by 100 rect gives a bus 55 high that starts 22.5 down. In a flatter rect it takes the
    // full height.
    const float w = r.size().x, h = std::min(r.size().y, w * 0.55f);
    const Vec2 o(r.min.x, r.centre().y - h * 0.5f);
    l.AddRectFilled(v(o + Vec2(0, h * 0.05f)), v(o + Vec2(w, h * 0.8f)), c, h * 0.14f);
    const ImU32 glass = scale_colour(c, 0.35f);
    // Windows are 0.15 of the width, one every 0.19, so the fourth ends at 0.78 and clears the
    // taller pane that starts at 0.83.
    for (int i = 0; i < 4; ++i)
        l.AddRectFilled(v(o + Vec2(w * (0.06f + 0.19f * i), h * 0.16f)), v(o + Vec2(w * (0.21f + 0.19f * i), h * 0.42f)), glass, h * 0.04f);
    l.AddRectFilled(v(o + Vec2(w * 0.83f, h * 0.16f)), v(o + Vec2(w * 0.95f, h * 0.62f)), glass, h * 0.04f);
    for (float x : {0.22f, 0.76f}) {
        l.AddCircleFilled(v(o + Vec2(w * x, h * 0.8f)), h * 0.17f, glass, 20);
        l.AddCircleFilled(v(o + Vec2(w * x, h * 0.8f)), h * 0.07f, c, 12);
    }
}

// A pill badge in the colour with a white bus in its left part, leaving the rest for a title.
void logo(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    rounded(l, r, c, 0.5f);
    const float h = r.size().y;
    // The tightest of three limits wins: right padding, 1.9 times the height, and 40% of the
    // width. For a badge 300 by 60 they are 279, 114 and 120 from the left edge, so the icon ends
    // at 114.
    const float icon_right = std::min({r.max.x - h * 0.35f, r.min.x + h * 1.9f, r.min.x + r.size().x * 0.4f});
    const ScreenRect icon{r.min + Vec2(h * 0.35f, h * 0.22f), {icon_right, r.max.y - h * 0.22f}};
    // The bus is white whatever the badge's colour, but takes its alpha from `c`, so both fade
    // together.
    bus(l, icon, IM_COL32(255, 255, 255, (c >> IM_COL32_A_SHIFT) & 0xFF));
}

void circle(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    l.AddCircleFilled(v(r.centre()), side_of(square_in(r)) * 0.5f, c, 40);
}

void coin(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const float radius = side_of(square_in(r)) * 0.5f;
    // Three layers from the outside in: a darker disc that stays visible as the rim, the bright
    // face over it, and a darker ring on the face.
    l.AddCircleFilled(v(r.centre()), radius, scale_colour(c, 0.8f), 32);
    l.AddCircleFilled(v(r.centre()), radius * 0.8f, c, 32);
    l.AddCircle(v(r.centre()), radius * 0.58f, scale_colour(c, 0.75f), 28, radius * 0.1f);
}

void pause(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    // Each bar is 0.18 wide, so they span 0.22 to 0.40 and 0.60 to 0.78, mirrored about the
    // middle.
    for (float x : {0.22f, 0.6f})
        l.AddRectFilled(v(s.min + Vec2(side * x, side * 0.15f)), v(s.min + Vec2(side * (x + 0.18f), side * 0.85f)), c, side * 0.05f);
}

void play(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    l.AddTriangleFilled(v(s.min + Vec2(side * 0.25f, side * 0.15f)), v(s.min + Vec2(side * 0.85f, side * 0.5f)),
                        v(s.min + Vec2(side * 0.25f, side * 0.85f)), c);
}

void home(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    l.AddTriangleFilled(v(s.min + Vec2(side * 0.5f, side * 0.1f)), v(s.min + Vec2(side * 0.95f, side * 0.5f)),
                        v(s.min + Vec2(side * 0.05f, side * 0.5f)), c);
    // The walls begin at 0.48, slightly above the roof's lower edge at 0.5, so no gap opens
    // between them. The door goes on last, in a darker shade.
    l.AddRectFilled(v(s.min + Vec2(side * 0.18f, side * 0.48f)), v(s.min + Vec2(side * 0.82f, side * 0.9f)), c);
    l.AddRectFilled(v(s.min + Vec2(side * 0.42f, side * 0.62f)), v(s.min + Vec2(side * 0.58f, side * 0.9f)), scale_colour(c, 0.35f));
}

void retry(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float radius = side_of(s) * 0.32f;
    // The arc runs from -63 to 243 degrees, round the bottom, and leaves a gap of 54 degrees at
    // the top. The arrowhead below is built at the arc's first angle; a change to that angle must
    // be made in both places.
    l.PathArcTo(v(s.centre()), radius, -0.35f * kPi, 1.35f * kPi, 28);
    l.PathStroke(c, 0, side_of(s) * 0.11f);
    const Vec2 tip = s.centre() + Vec2(std::cos(-0.35f * kPi), std::sin(-0.35f * kPi)) * radius;
    l.AddTriangleFilled(v(tip + Vec2(-radius * 0.5f, -radius * 0.45f)), v(tip + Vec2(radius * 0.55f, -radius * 0.2f)),
                        v(tip + Vec2(-radius * 0.05f, radius * 0.6f)), c);
}

void gear(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float radius = side_of(s) * 0.5f;
    const Vec2 centre = s.centre();
    // Eight teeth, 45 degrees apart. Their bases at 0.6 of the radius lie under the disc of 0.72
    // drawn afterwards, which joins them into one body; the hole is a darker disc on top.
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * float(i) / 4.0f;
        const Vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        ImVec2 tooth[4] = {v(centre + d * radius * 0.6f + n * radius * 0.16f), v(centre + d * radius + n * radius * 0.12f),
                           v(centre + d * radius - n * radius * 0.12f), v(centre + d * radius * 0.6f - n * radius * 0.16f)};
        l.AddConvexPolyFilled(tooth, 4, c);
    }
    l.AddCircleFilled(v(centre), radius * 0.72f, c, 32);
    l.AddCircleFilled(v(centre), radius * 0.3f, scale_colour(c, 0.35f), 24);
}

// A loudspeaker with two sound waves: the sound setting, told apart from the settings gear.
void speaker(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    l.AddRectFilled(v(s.min + Vec2(side * 0.08f, side * 0.36f)), v(s.min + Vec2(side * 0.26f, side * 0.64f)), c);
    const ImVec2 cone[4] = {v(s.min + Vec2(side * 0.24f, side * 0.36f)), v(s.min + Vec2(side * 0.5f, side * 0.14f)),
                            v(s.min + Vec2(side * 0.5f, side * 0.86f)), v(s.min + Vec2(side * 0.24f, side * 0.64f))};
    l.AddConvexPolyFilled(cone, 4, c);
    const Vec2 mouth = s.min + Vec2(side * 0.5f, side * 0.5f);
    // Each wave is a path of its own, stroked before the next begins, and covers 54 degrees to
    // either side of straight right. The outer one ends at 0.9 of the side, stroke included.
    for (float radius : {0.2f, 0.36f}) {
        l.PathArcTo(v(mouth), side * radius, -0.3f * kPi, 0.3f * kPi, 12);
        l.PathStroke(c, 0, side * 0.08f);
    }
}

void tick(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s);
    const ImVec2 points[3] = {v(s.min + Vec2(side * 0.15f, side * 0.52f)), v(s.min + Vec2(side * 0.4f, side * 0.78f)),
                              v(s.min + Vec2(side * 0.86f, side * 0.24f))};
    l.AddPolyline(points, 3, c, 0, side * 0.14f);
}

void cross(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float side = side_of(s), inset = side * 0.2f;
    l.AddLine(v(s.min + Vec2(inset)), v(s.max - Vec2(inset)), c, side * 0.14f);
    l.AddLine(v({s.max.x - inset, s.min.y + inset}), v({s.min.x + inset, s.max.y - inset}), c, side * 0.14f);
}

// `c` times the colour (r, g, b), keeping c's alpha.
ImU32 tinted(ImU32 c, float red, float green, float blue) {
    // Callers pass factors of at most 1, so no channel can grow past full. White comes out as the
    // factors themselves; a darker `c` dims the flame.
    const ImVec4 f = ImGui::ColorConvertU32ToFloat4(c);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f.x * red, f.y * green, f.z * blue, f.w));
}

// A teardrop tongue of fire: round at the bottom of the rect, its tip `height` of the way up and
// leaning `lean` of the width sideways.
void tongue(ImDrawList& l, const ScreenRect& r, ImU32 c, float width, float height, float lean) {
    const Vec2 size = r.size();
    const float radius = size.x * width * 0.5f;
    // The centre of the round bottom is raised by its radius so that it rests on the rect's lower
    // edge. In a rect 100 wide, a `width` of 0.9 gives a radius of 45.
    const Vec2 base(r.centre().x, r.max.y - radius);
    const Vec2 tip(base.x + size.x * lean, r.max.y - size.y * height);
    // One hub point for the fan, thirteen for the round bottom and six for the flanks. They must
    // follow the rim without a jump, since fill_fan joins neighbours.
    ImVec2 points[20];
    points[0] = v(base + Vec2(0.0f, -radius * 0.3f));
    for (int i = 0; i <= 12; ++i) {  // the round bottom, from the right round to the left
        const float a = kPi * float(i) / 12.0f;
        points[i + 1] = v(base + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    for (int i = 1; i <= 6; ++i) {  // the left flank, bulging a little, up to the tip and back down the right
        const float t = float(i) / 6.0f;
        const Vec2 side = i <= 3 ? Vec2(-radius, 0.0f) : Vec2(radius, 0.0f);
        const float along = i <= 3 ? t * 2.0f : (1.0f - t) * 2.0f;
        // `along` is the share of the way from base to tip: 1/3, 2/3, 1 on the left, then 2/3,
        // 1/3, 0 on the right. The bulge is zero at both ends, so the flank meets the tip, and the
        // last point falls on the first rim point and closes the shape.
        points[13 + i] = v(glm::mix(base + side, tip, std::min(1.0f, along)) + side * 0.15f * std::sin(kPi * along));
    }
    fill_fan(l, points, 20, c);
}

// Four frames of a flickering flame: its height and lean change from frame to frame.
void flame(ImDrawList& l, const ScreenRect& r, ImU32 c, float height, float lean) {
    // Three tongues on the same bottom edge, largest first so the paler, smaller ones stay visible
    // on top. At height 1.0 they reach 1.0, 0.72 and 0.42 of the rect, and the inner ones lean
    // less.
    tongue(l, r, tinted(c, 1.0f, 0.38f, 0.06f), 0.9f, height, lean);
    tongue(l, r, tinted(c, 1.0f, 0.72f, 0.12f), 0.62f, height * 0.72f, lean * 0.6f);
    tongue(l, r, tinted(c, 1.0f, 0.96f, 0.7f), 0.32f, height * 0.42f, lean * 0.3f);
}

void steering_wheel(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const ScreenRect s = square_in(r);
    const float radius = side_of(s) * 0.5f;
    const Vec2 centre = s.centre();
    // The ring covers 0.76 to 0.96 of the radius, and the spokes end at 0.8, inside it. Their
    // angles point right, left and, with y down, to the bottom.
    l.AddCircle(v(centre), radius * 0.86f, c, 40, radius * 0.2f);
    for (float a : {0.0f, kPi, 0.5f * kPi})
        l.AddLine(v(centre), v(centre + Vec2(std::cos(a), std::sin(a)) * radius * 0.8f), c, radius * 0.16f);
    l.AddCircleFilled(v(centre), radius * 0.22f, c, 20);
}

// A foot pedal: a rounded plate outline with ridges across it.
// The two pedals told apart by shape: the accelerator a tall, narrow pad with ribs across it, the
// brake a wide, squat pad with a solid bar. Both keep the lower fifth free for a caption under them.
void ribbed_pad(ImDrawList& l, Vec2 min, Vec2 max, ImU32 c, int ribs, float rib_thickness) {
    const Vec2 size = max - min;
    const float line = std::max(2.0f, std::min(size.x, size.y) * 0.1f);
    // The outline is inset by half its thickness, since a stroke spreads to both sides of its
    // path; this keeps the pad within `min` and `max`.
    l.AddRect(v(min + Vec2(line * 0.5f)), v(max - Vec2(line * 0.5f)), c, std::min(size.x, size.y) * 0.25f, 0, line);
    const float rib = line * rib_thickness;
    for (int i = 1; i <= ribs; ++i) {
        // Dividing by ribs + 1 spaces the ribs evenly without touching the ends: three ribs sit at
        // 1/4, 1/2 and 3/4 of the height, a single one in the middle.
        const float y = min.y + size.y * float(i) / float(ribs + 1);
        l.AddRectFilled(v({min.x + size.x * 0.22f, y - rib * 0.5f}), v({max.x - size.x * 0.22f, y + rib * 0.5f}), c,
                        line * 0.5f);
    }
}

void accelerator_pedal(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const Vec2 s = r.size();
    ribbed_pad(l, r.min + Vec2(s.x * 0.25f, 0.0f), r.min + Vec2(s.x * 0.75f, s.y * 0.8f), c, 3, 1.0f);
}

void brake_pedal(ImDrawList& l, const ScreenRect& r, ImU32 c) {
    const Vec2 s = r.size();
    ribbed_pad(l, r.min + Vec2(0.0f, s.y * 0.2f), r.min + Vec2(s.x, s.y * 0.72f), c, 1, 2.5f);
}

struct NamedDrawer {
    std::string_view name;
    Drawer draw;
};

// The lookup reads this table and not the header's name list, so a new picture is drawn as a plain
// rectangle until it has a row here. Lambdas without captures convert to Drawer and fix the extra
// arguments; up is {0, -1} because y runs down.
const NamedDrawer kDrawers[] = {
    {"panel", panel},
    {"star", star},
    {"lock", lock},
    {"meter", meter},
    {"needle", needle},
    {"arrow_left", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { arrow(l, r, c, {-1, 0}); }},
    {"arrow_right", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { arrow(l, r, c, {1, 0}); }},
    {"arrow_up", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { arrow(l, r, c, {0, -1}); }},
    {"arrow_down", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { arrow(l, r, c, {0, 1}); }},
    {"logo", logo},
    {"circle", circle},
    {"coin", coin},
    {"pause", pause},
    {"play", play},
    {"home", home},
    {"retry", retry},
    {"gear", gear},
    {"speaker", speaker},
    {"tick", tick},
    {"cross", cross},
    {"bus", bus},
    {"steering_wheel", steering_wheel},
    {"pedal_accelerator", accelerator_pedal},
    {"pedal_brake", brake_pedal},
    {"flame1", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { flame(l, r, c, 0.92f, 0.05f); }},
    {"flame2", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { flame(l, r, c, 1.0f, -0.08f); }},
    {"flame3", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { flame(l, r, c, 0.84f, 0.1f); }},
    {"flame4", [](ImDrawList& l, const ScreenRect& r, ImU32 c) { flame(l, r, c, 0.96f, -0.03f); }},
};

// An exact, case-sensitive match over the table from the top. nullptr means unknown, which
// draw_sprite and is_known_sprite both rely on.
Drawer find_drawer(std::string_view name) {
    for (const NamedDrawer& d : kDrawers)
        if (d.name == name) return d.draw;
    return nullptr;
}
}  // namespace

ImU32 scale_colour(ImU32 colour, float brightness, float alpha) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    // Channels stop at 1, so brightening a strong colour shifts it toward white: at 1.15, a
    // channel of 0.9 would be 1.035 and becomes 1. Alpha is scaled separately and is not touched
    // by `brightness`.
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::min(1.0f, c.x * brightness), std::min(1.0f, c.y * brightness),
                                                 std::min(1.0f, c.z * brightness), c.w * alpha));
}

void fill_fan(ImDrawList& list, const ImVec2* points, int count, ImU32 colour) {
    const ImDrawListFlags flags = list.Flags;
    // Without anti-aliasing the fill is plain triangles from the first point, which suits a rim
    // that bends inward. The flags belong to the whole list, so they are put back before the
    // outline, which may then be smoothed.
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    list.AddConvexPolyFilled(points, count, colour);
    list.Flags = flags;
    // Starts at the second point because the first is the hub inside the shape, not part of its
    // rim.
    list.AddPolyline(points + 1, count - 1, colour, ImDrawFlags_Closed, 1.0f);
}

bool is_known_sprite(std::string_view name) { return find_drawer(name) != nullptr; }

void draw_sprite(ImDrawList& list, std::string_view name, const ScreenRect& rect, ImU32 colour) {
    // An empty or inverted rect draws nothing. A bar whose object is scaled to zero ends here.
    if (rect.size().x <= 0.0f || rect.size().y <= 0.0f) return;
    Drawer drawer = find_drawer(name);
    (drawer ? drawer : plain)(list, rect, colour);
}
