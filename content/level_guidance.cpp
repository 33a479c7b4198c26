#include "content/level_guidance.h"

#include "content/level1_dialogs.h"
#include "content/ui_kit.h"
#include "flow/level_checklist_script.h"
#include "platform/engine.h"
#include "vehicle/car_pointer_script.h"
#include "vehicle/guide_arrow_script.h"
#include "vehicle/mini_map_script.h"

namespace {
constexpr float kPointerHeight_m = 60.0f;  // above everything; only the map draws it
constexpr Colour kArrowColour{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Colour kRowBackground{0.05f, 0.07f, 0.12f, 0.6f};
constexpr int kChecklistRows = 5;  // more than any level has steps
constexpr float kFirstRowY_px = 340.0f, kRowSpacing_px = 42.0f, kRowHeight_px = 38.0f;
}  // namespace

void build_guidance(Engine& engine, SceneObject& canvas) {
    SceneObject& pointer = engine.create("MapPointer");
    pointer.set_position({0.0f, kPointerHeight_m, 0.0f});
    pointer.add<CarPointerScript>();

    SceneObject& map_object = engine.create("MiniMap", &canvas);
    auto& map = map_object.add<UiMap>();
    map.rect = ui_rect(0.0f, 0.0f, 130.0f, 200.0f, 220.0f, 220.0f);  // under the points panel
    map.pointer = pointer;
    map_object.add<MiniMapScript>().Map = &map;

    SceneObject& guide = engine.create("Guide", &canvas);
    auto& script = guide.add<GuideArrowScript>();
    // At the bottom edge, between the speed gauge and the gear button, below the bus as the chase
    // camera shows it: the road ahead stays in view, as a navigator's arrow leaves it.
    UiImage& arrow = ui_image(engine, &guide, "GuideArrow", "arrow_up", ui_rect(0.5f, 1.0f, 0.0f, -80.0f, 64.0f, 64.0f),
                              kArrowColour);
    arrow.object().hide();
    script.Arrow = arrow.object();
    UiText& hint = ui_text(engine, &guide, "HintText", "", ui_rect(0.5f, 0.0f, 0.0f, 165.0f, 760.0f, 40.0f), 27.0f);
    hint.backdrop = palette::kHintBackdrop;  // readable over a bright sky
    script.HintText = &hint;
}

// Each row is a dim strip under the minimap holding a tick (or a ring while to do) and the step's
// text, wrapped to two lines; a row the level has no step for is hidden by the script.
LevelChecklistScript& build_checklist(Engine& engine, SceneObject& canvas, const ObjectiveDialogWidgets& objective) {
    SceneObject& owner = ui_group(engine, &canvas, "ChecklistHud");  // stays shown, so its script runs
    auto& script = owner.add<LevelChecklistScript>();
    SceneObject& list = ui_group(engine, &owner, "ChecklistRows");
    script.DialogSteps = objective.steps;
    script.DialogHazards = objective.hazards;
    script.DialogObjective = objective.objective;
    script.DialogTargetLabel = objective.target_label;
    script.DialogTarget = objective.target;
    script.HudList = list;
    for (int i = 0; i < kChecklistRows; ++i) {
        const float y = kFirstRowY_px + kRowSpacing_px * static_cast<float>(i);
        UiImage& row = ui_image(engine, &list, "ChecklistRow " + std::to_string(i + 1), "panel",
                                ui_rect(0, 0, 170, y, 300, kRowHeight_px), kRowBackground);
        script.HudTicks.push_back(&ui_image(engine, &row.object(), "ChecklistTick", "circle", ui_rect(0, 0, 38, y, 22, 22)));
        UiText& text = ui_text(engine, &row.object(), "ChecklistText", "", ui_rect(0, 0, 187, y, 254, kRowHeight_px), 16.0f);
        text.align = TextAlign::left;
        script.HudRows.push_back(&text);
    }
    list.hide();
    return script;
}
