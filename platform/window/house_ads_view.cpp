/*
 * Paints the adverts with ImGui draw lists, choosing the picture from the state HouseAds reports
 * and changing none of it. Buttons and banner use the same rectangles that HouseAds tests presses
 * against, so what is seen and what reacts stay together. Motion is computed from the clock value
 * passed in, so nothing is kept between frames.
 */
#include "platform/window/house_ads_view.h"

#include <cmath>
#include <string>

#include "platform/window/sprites.h"

namespace {
constexpr ImU32 kBackdrop = IM_COL32(18, 40, 78, 245);
constexpr ImU32 kAccent = IM_COL32(255, 196, 40, 255);
constexpr ImU32 kInk = IM_COL32(255, 255, 255, 255);

ImVec2 v(Vec2 p) { return {p.x, p.y}; }

// Everything inside is measured in strip heights, so it scales with the strip. At a height of 56
// the bus ends at 106.4 and the text starts at 123.2; on the right the text stops 89.6 from the
// edge and the tag starts 78.4 from it, so they do not overlap.
void draw_banner(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const HouseAds& ads) {
    const ScreenRect strip = HouseAds::banner_rect(layout);
    list.AddRectFilled(v(strip.min), v(strip.max), IM_COL32(255, 250, 235, 240));
    list.AddRectFilled(v({strip.min.x, strip.max.y - layout.px(4.0f)}), v(strip.max), kAccent);
    const float h = strip.size().y;
    draw_sprite(list, "bus", {strip.min + Vec2(h * 0.4f, h * 0.15f), strip.min + Vec2(h * 1.9f, h * 0.85f)},
                IM_COL32(230, 80, 40, 255));
    const ScreenRect text{strip.min + Vec2(h * 2.2f, 0.0f), strip.max - Vec2(h * 1.6f, 0.0f)};
    draw_text(list, fonts, ads.banner_promotion().headline, text, IM_COL32(30, 40, 70, 255),
              {h * 0.42f, true, TextAlign::left, false});
    const ScreenRect tag{{strip.max.x - h * 1.4f, strip.min.y + h * 0.22f}, {strip.max.x - h * 0.3f, strip.max.y - h * 0.3f}};
    list.AddRectFilled(v(tag.min), v(tag.max), IM_COL32(30, 40, 70, 255), h * 0.12f);
    draw_text(list, fonts, "PLAY", tag, kInk, {h * 0.28f, true, TextAlign::centre, false});
}

// `y_ref` is the headline's top in reference pixels. The headline box is 90 high, then come a gap
// of 10 and a detail box of 60, so the block takes 160 in total.
void draw_headline(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const Promotion& promotion, float y_ref) {
    const Vec2 canvas = layout.canvas();
    draw_text(list, fonts, promotion.headline, layout.place_reference({80.0f, y_ref}, {canvas.x - 80.0f, y_ref + 90.0f}),
              kAccent, {layout.px(54.0f), true, TextAlign::centre, true});
    draw_text(list, fonts, promotion.detail,
              layout.place_reference({120.0f, y_ref + 100.0f}, {canvas.x - 120.0f, y_ref + 160.0f}), kInk,
              {layout.px(28.0f), false, TextAlign::centre, true});
}

// A bus rolling along a road, looping every few seconds: the "video".
void draw_driving_bus(ImDrawList& list, const UiLayout& layout, double now_s) {
    const Vec2 canvas = layout.canvas();
    const ScreenRect road = layout.place_reference({0.0f, canvas.y * 0.62f}, {canvas.x, canvas.y * 0.62f + 70.0f});
    list.AddRectFilled(v(road.min), v(road.max), IM_COL32(60, 64, 72, 255));
    const float dash = layout.px(60.0f);
    // The shift stays within one dash and one gap. When it wraps, each dash lands where its
    // neighbour was, so the loop shows no jump.
    const float shift = std::fmod(float(now_s) * layout.px(240.0f), dash * 2.0f);
    // Starting left of the road by the shift keeps the left edge covered as the dashes move.
    for (float x = road.min.x - shift; x < road.max.x; x += dash * 2.0f)
        list.AddRectFilled(v({x, road.centre().y - layout.px(3.0f)}), v({x + dash, road.centre().y + layout.px(3.0f)}), kInk);
    // The bus sways up to 2 reference pixels each way, about 1.4 times a second (9 / 6.2832).
    const float bob = std::sin(float(now_s) * 9.0f) * layout.px(2.0f);
    // Half the width of 340 is taken off to centre the bus. Its top is 150 above the road and it
    // is 180 high, so it overlaps the road by 30.
    const Vec2 bus_min{road.centre().x - layout.px(170.0f), road.min.y - layout.px(150.0f) + bob};
    draw_sprite(list, "bus", {bus_min, bus_min + Vec2(layout.px(340.0f), layout.px(180.0f))}, IM_COL32(240, 90, 40, 255));
}

void draw_interstitial(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const HouseAds& ads, double now_s) {
    // Covers the whole window rather than a canvas area, so the game's interface does not show
    // clearly at the edges.
    list.AddRectFilled({0.0f, 0.0f}, v(layout.window), kBackdrop);
    draw_text(list, fonts, "BUSDRIVE", layout.place_reference({0.0f, 40.0f}, {layout.canvas().x, 100.0f}), kInk,
              {layout.px(30.0f), true, TextAlign::centre, false});
    draw_headline(list, fonts, layout, ads.interstitial_promotion(), 120.0f);
    draw_driving_bus(list, layout, now_s);
    const ScreenRect close = HouseAds::close_button_rect(layout);
    list.AddCircleFilled(v(close.centre()), close.size().x * 0.5f, IM_COL32(255, 255, 255, 230), 32);
    // Inset by 22% on each side: an 80 wide button leaves a cross 44.8 wide.
    const ScreenRect mark{close.min + close.size() * 0.22f, close.max - close.size() * 0.22f};
    draw_sprite(list, "cross", mark, IM_COL32(30, 40, 70, 255));
}

void draw_rewarded(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const HouseAds& ads, double now_s) {
    list.AddRectFilled({0.0f, 0.0f}, v(layout.window), IM_COL32(10, 24, 48, 250));
    // Both kinds of advert advance the same promotion index, so the interstitial's getter serves
    // here too.
    draw_headline(list, fonts, layout, ads.interstitial_promotion(), 110.0f);
    draw_driving_bus(list, layout, now_s);
    const double left_s = ads.rewarded_seconds_left();
    const Vec2 canvas = layout.canvas();
    const ScreenRect ring = layout.place_reference({40.0f, canvas.y - 120.0f}, {120.0f, canvas.y - 40.0f});
    // The share already watched: 5 s left gives 0, 2 s left gives 0.6.
    const float done = float(1.0 - left_s / HouseAds::kRewardedLength_s);
    list.AddCircle(v(ring.centre()), ring.size().x * 0.5f, IM_COL32(255, 255, 255, 60), 40, layout.px(8.0f));
    // The arc starts at the top (a quarter turn before angle 0) and grows clockwise, because y
    // points down. At 0.6 it covers 216 degrees.
    list.PathArcTo(v(ring.centre()), ring.size().x * 0.5f, -1.5708f, -1.5708f + 6.2832f * done, 40);
    list.PathStroke(kAccent, 0, layout.px(8.0f));
    // Rounded up, so 4.2 s left reads 5 and 0 appears only once the time is up.
    draw_text(list, fonts, std::to_string(int(std::ceil(left_s))), ring, kInk, {layout.px(34.0f), true, TextAlign::centre, false});
    draw_text(list, fonts, "Watch to the end for your reward",
              layout.place_reference({140.0f, canvas.y - 110.0f}, {canvas.x - 260.0f, canvas.y - 50.0f}), kInk,
              {layout.px(24.0f), false, TextAlign::left, false});
    // A press in this rectangle ends the video unwatched.
    const ScreenRect skip = HouseAds::skip_button_rect(layout);
    list.AddRectFilled(v(skip.min), v(skip.max), IM_COL32(255, 255, 255, 40), skip.size().y * 0.3f);
    list.AddRect(v(skip.min), v(skip.max), IM_COL32(255, 255, 255, 200), skip.size().y * 0.3f, 0, layout.px(2.0f));
    draw_text(list, fonts, "Skip", skip, kInk, {layout.px(28.0f), true, TextAlign::centre, false});
}
}  // namespace

// The banner is drawn only while no advert covers the screen. `now_s` drives only the moving bus;
// the countdown and the banner's turn come from the service's own clock.
void draw_house_ads(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const HouseAds& ads, double now_s) {
    switch (ads.showing()) {
        case HouseAds::Showing::interstitial: draw_interstitial(list, fonts, layout, ads, now_s); break;
        case HouseAds::Showing::rewarded: draw_rewarded(list, fonts, layout, ads, now_s); break;
        case HouseAds::Showing::nothing:
            if (ads.is_banner_shown()) draw_banner(list, fonts, layout, ads);
            break;
    }
}
