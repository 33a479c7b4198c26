/*
 * Creates the world-space map pointer and, under the caller's canvas, the minimap and the guide,
 * then wires them together: the map is given the pointer, and the two scripts are given the
 * widgets they work on.
 */
#include "content/level_guidance.h"

#include "content/ui_kit.h"
#include "vehicle/car_pointer_script.h"
#include "vehicle/guide_arrow_script.h"
#include "vehicle/mini_map_script.h"

namespace {
constexpr float kPointerHeight_m = 60.0f;  // above everything; only the map draws it
constexpr Colour kArrowColour{1.0f, 0.82f, 0.1f, 1.0f};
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
    // The script sits on the parent of the arrow and the hint, so hiding the arrow below leaves
    // the script's own object shown.
    auto& script = guide.add<GuideArrowScript>();
    UiImage& arrow = ui_image(engine, &guide, "GuideArrow", "arrow_up", ui_rect(0.5f, 0.0f, 0.0f, 225.0f, 64.0f, 64.0f),
                              kArrowColour);
    arrow.object().hide();
    script.Arrow = arrow.object();
    script.HintText = &ui_text(engine, &guide, "HintText", "", ui_rect(0.5f, 0.0f, 0.0f, 165.0f, 700.0f, 40.0f), 30.0f);
}
