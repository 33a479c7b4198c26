// The gameplay screen as the window lays it out, sampled through every shipped level while the
// autopilot plays it from the objective to the end, with and without the advert banner: no two
// widgets of the running level (the window's autopilot badge among them) cover each other at any
// moment (a dialog covers the level on purpose, so what lies under a dialog is left out), nor would
// the Reset notice if Reset were pressed then, the guide arrow never hides the lane just ahead,
// no speed gauge stays up while walking, and the checklist ticks each step off in order. The touch
// steering wheel, when chosen, covers nothing either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "flow/level_checklist_script.h"
#include "flow/level_table.h"
#include "game/road.h"
#include "platform/window/scene_reader.h"
#include "platform/window/ui_draw.h"
#include "platform/window/ui_layout.h"
#include "tests/flow/level1_fixture.h"
#include "tests/window/inked_layout.h"

namespace {
constexpr float kBanner_px = 56.0f;
constexpr int kDialogLayer = 9;  // dialogs, their dimming and their press blockers

// The object carrying the outermost element that `element` is part of: a panel and what is drawn
// on it are one widget, a lone text or button is its own.
const SceneObject* widget_of(const UiElement& element) {
    const SceneObject* widget = &element.object();
    for (const SceneObject* above = widget->parent(); above; above = above->parent())
        for (const auto& component : above->components())
            if (dynamic_cast<const UiElement*>(component.get())) widget = above;
    return widget;
}

int layer_of(const UiElement& element) {
    for (const SceneObject* at = &element.object(); at; at = at->parent())
        for (const auto& component : at->components())
            if (auto* e = dynamic_cast<const UiElement*>(component.get()); e && e->layer != 0) return e->layer;
    return 0;
}

struct Placed {
    std::string name;
    const SceneObject* widget;
    ScreenRect rect;
};

// The widgets of the running level a player sees, each with where it is drawn.
std::vector<Placed> hud_widgets(const Engine& engine, const UiLayout& layout) {
    std::vector<Placed> placed;
    const Vec2 canvas = layout.canvas() * layout.scale;
    for (const UiElement* element : visible_ui_elements(engine)) {
        if (layer_of(*element) >= kDialogLayer) continue;
        const std::optional<ScreenRect> rect = inked_rect(*element, layout);
        if (!rect) continue;
        const bool fills_screen = rect->size().x >= canvas.x - 1.0f && rect->size().y >= canvas.y * 0.9f;
        if (fills_screen) continue;  // the waiting image dims everything at a level's end
        placed.push_back({element->object().name(), widget_of(*element), *rect});
    }
    // The window draws its badge over the canvas while the autopilot drives.
    if (engine.services().autopilot_on) placed.push_back({"AutopilotBadge", nullptr, layout.place(autopilot_badge_rect())});
    return placed;
}

// The longest thing the Reset notice says, and so the most it can cover.
constexpr const char* kLongestResetNotice = "Reset: back in the right-hand lane, facing along the road";

// A shipped level, with the steering arrows or the touch steering wheel.
class HudLayout : public Level1Test, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // "A / B" for each pair of widgets that cover each other now, and as they would if Reset were
    // pressed now: its notice comes up over whatever is up at that moment.
    void note_overlaps(std::set<std::string>& found) {
        note_overlaps_as_shown(found);
        SceneObject& notice = object("ResetMessage");
        if (notice.is_shown_self() || !is_shown("ResetButton")) return;
        UiText& text = *notice.get<UiText>();
        const std::string was = text.text;
        text.text = kLongestResetNotice;
        notice.show();
        note_overlaps_as_shown(found);
        notice.hide();
        text.text = was;
    }
    // With the banner over the top and without it (an advert that failed to load).
    void note_overlaps_as_shown(std::set<std::string>& found) {
        for (const float banner_px : {kBanner_px, 0.0f}) {
            const std::vector<Placed> widgets = hud_widgets(engine, UiLayout::for_window({1280, 720}, banner_px));
            for (size_t i = 0; i < widgets.size(); ++i)
                for (size_t j = i + 1; j < widgets.size(); ++j)
                    if (widgets[i].widget != widgets[j].widget && overlap(widgets[i].rect, widgets[j].rect))
                        found.insert(widgets[i].name + " / " + widgets[j].name);
        }
    }
    bool level_over() { return GameplayScript::isGameComplete; }

    // While driving, the guide arrow keeps off the lane the bus is about to drive: no point of
    // the lane from 8 to 60 m ahead, as the camera shows it, lies under the arrow.
    void note_arrow_over_the_road(std::set<std::string>& found) {
        const LevelRoad* level = engine.find_first_quiet<LevelRoad>();
        const SceneObject& arrow = object("GuideArrow");
        if (!level || !arrow.is_shown() || !is_shown("AccelerateButton")) return;
        const std::optional<CameraView> camera = reader.read(engine).camera;
        if (!camera) return;
        const WorldToScreen projector(*camera, {1280.0f, 720.0f});
        const float along_m = level->road.along_nearest(object(names::kCars).child(0)->position());
        for (const float banner_px : {kBanner_px, 0.0f}) {
            const ScreenRect drawn = UiLayout::for_window({1280, 720}, banner_px).place(arrow.get<UiImage>()->rect);
            for (float ahead_m = 8.0f; ahead_m <= 60.0f; ahead_m += 4.0f) {
                const auto spot = projector.project(level->road.lane_point(along_m + ahead_m));
                if (spot && drawn.contains(spot->at))
                    found.insert("the guide arrow over the lane " + std::to_string(int(ahead_m)) + " m ahead");
            }
        }
    }

    SceneReader reader;
};

TEST_P(HudLayout, NothingCoversAnythingWhileTheAutopilotPlaysTheLevel) {
    const auto [level, wheel] = GetParam();
    engine.services().settings.set(Setting::touch_wheel, wheel ? 1 : 0);
    start_level(level);
    std::set<std::string> overlaps;
    note_overlaps(overlaps);  // the objective dialog is a dialog: only what is not under it counts
    engine.services().autopilot_on = true;
    confirm_objective();
    const auto* checklist = engine.find_first<LevelChecklistScript>();
    ASSERT_NE(checklist, nullptr);
    std::vector<int> done_at;  // the sample each step was first seen done
    auto note_done = [&](int sample) {
        const std::vector<bool>& done = checklist->done();
        done_at.resize(done.size(), -1);
        for (size_t i = 0; i < done.size(); ++i)
            if (done[i] && done_at[i] < 0) done_at[i] = sample;
    };
    const int samples = static_cast<int>(level_table()[level].level_time_s * 8.0f) + 40;
    int sample = 0;
    bool saw_the_wheel = false;
    for (; sample < samples && !level_over(); ++sample) {
        step_frames(engine, 8, kDt_s);
        note_overlaps(overlaps);
        note_arrow_over_the_road(overlaps);
        if (is_shown("WalkJoystick") && is_shown("SpeedGauge")) overlaps.insert("the speed gauge while walking");
        saw_the_wheel = saw_the_wheel || is_shown("SteeringWheel");
        note_done(sample);
    }
    for (const std::string& pair : overlaps) ADD_FAILURE() << "covered: " << pair;
    EXPECT_EQ(saw_the_wheel, wheel) << "the chosen steering is the one shown";
    ASSERT_TRUE(level_over()) << "the autopilot finishes the level";
    step_frames(engine, 2, kDt_s);  // the checklist sees the complete dialog on the next frame
    note_done(sample);
    ASSERT_TRUE(is_shown("GameCompleteDialog")) << "completed, not failed: " << (is_shown("FailMessage") ? text_of("FailMessage") : "");
    ASSERT_FALSE(done_at.empty()) << "every level has steps";
    for (size_t i = 0; i < done_at.size(); ++i) {
        EXPECT_GE(done_at[i], 0) << "step " << i + 1 << " ticked off";
        if (i > 0) {
            EXPECT_LE(done_at[i - 1], done_at[i]) << "step " << i << " before step " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HudLayout, ::testing::Combine(::testing::Range(0, 10), ::testing::Bool()),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param) + 1) + (std::get<1>(info.param) ? "Wheel" : "");
                         });
}  // namespace
