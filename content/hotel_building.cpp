// The hotel and its forecourt: a lay-by beside the road where the bus pulls in under the hotel's
// windows, the entrance canopy over the doorman area where the valet waits, and the hotel bay.
#include "content/hotel_parts.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "game/game_keys.h"
#include "missions/hotel_parking_script.h"
#include "platform/physics.h"

namespace {
constexpr Vec3 kBuildingSize_m{18.0f, 15.0f, 40.0f};
constexpr float kForecourtFrom_z = -26.0f, kForecourtTo_z = 22.0f;
constexpr float kCanopyFrom_z = 6.0f, kCanopyTo_z = 14.0f, kCanopyHeight_m = 4.6f;
constexpr float kPostSetBack_m = 1.5f;  // from the canopy's front edge

constexpr Colour kWalls{0.93f, 0.88f, 0.78f, 1.0f};
constexpr Colour kWindow{0.2f, 0.3f, 0.42f, 1.0f};
constexpr Colour kForecourt{0.3f, 0.3f, 0.32f, 1.0f};
constexpr Colour kCanopy{0.55f, 0.1f, 0.12f, 1.0f};
constexpr Colour kBrass{0.85f, 0.7f, 0.3f, 1.0f};
constexpr Colour kCarpet{0.7f, 0.08f, 0.1f, 1.0f};
constexpr Colour kBayPaint{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Colour kArrowGlow{0.6f, 0.45f, 0.0f, 1.0f};

SceneObject& part(Engine& engine, SceneObject& parent, const char* name, Shape shape, Vec3 centre, Vec3 size,
                  Colour colour, Colour emission = kNoEmission) {
    return visual_part(engine, parent, name, shape, centre, size, colour, emission);
}

// The building's front wall faces the road; windows in rows, the glass doors and the name board.
void build_building(Engine& engine, SceneObject& hotel, const HotelLayout& layout) {
    const float centre_x = layout.facade_x_m + kBuildingSize_m.x * 0.5f;
    part(engine, hotel, "HotelWalls", Shape::box, {centre_x, kBuildingSize_m.y * 0.5f, 4.0f}, kBuildingSize_m, kWalls);
    // The collider sits on the hotel's root, whose origin is on the road's centre line, so it
    // needs the same offset as the walls. Change one without the other and the solid box parts
    // from the visible one.
    auto& wall = hotel.add<Collider>();
    wall.size = kBuildingSize_m;
    wall.centre = {centre_x, kBuildingSize_m.y * 0.5f, 4.0f};
    // Floors 1 to 4 put the window centres at 3.9, 6.9, 9.9 and 12.9 m, which leaves the ground
    // floor to the doors. Each pane is 0.08 m thick and centred 0.03 m before the wall, so 0.07 m
    // of it stands out.
    for (int floor = 1; floor < 5; ++floor)
        for (int column = -5; column <= 6; ++column)
            part(engine, hotel, "HotelWindow", Shape::box,
                 {layout.facade_x_m - 0.03f, 3.0f * floor + 0.9f, 4.0f + 3.2f * column}, {0.08f, 1.5f, 1.8f}, kWindow);
    part(engine, hotel, "HotelDoors", Shape::box, {layout.facade_x_m - 0.03f, 1.4f, layout.valet_stand.z},
         {0.1f, 2.8f, 3.2f}, kWindow, {0.1f, 0.12f, 0.1f, 1.0f});
    part(engine, hotel, "HotelNameBoard", Shape::box, {layout.facade_x_m - 0.2f, kBuildingSize_m.y - 1.5f, 4.0f},
         {0.3f, 1.8f, 12.0f}, kBrass, {0.45f, 0.35f, 0.1f, 1.0f});
    // The board's front face is 0.35 m before the facade, so the text at 0.5 m floats clear of it
    // instead of being buried.
    SceneObject& name = engine.create("HotelName", &hotel);
    name.set_local_position({layout.facade_x_m - 0.5f, kBuildingSize_m.y - 1.5f, 4.0f});
    auto& text = name.add<Text3D>();
    text.text = "GRAND HOTEL";
    text.size_m = 1.4f;
    text.colour = {0.35f, 0.05f, 0.05f, 1.0f};
}

// The canopy over the entrance, the red carpet and the doorman's desk where the valet stands.
void build_entrance(Engine& engine, SceneObject& hotel, const HotelLayout& layout) {
    const float front_x = layout.lay_by_x_m + 2.4f;
    const float depth = layout.facade_x_m - front_x;
    const float mid_z = (kCanopyFrom_z + kCanopyTo_z) * 0.5f, length = kCanopyTo_z - kCanopyFrom_z;
    part(engine, hotel, "Canopy", Shape::box, {front_x + depth * 0.5f, kCanopyHeight_m, mid_z}, {depth, 0.35f, length},
         kCanopy);
    part(engine, hotel, "CanopyTrim", Shape::box, {front_x, kCanopyHeight_m, mid_z}, {0.12f, 0.5f, length + 0.1f},
         kBrass);
    // Solid, so the walking view pulls in front of a post rather than looking through it. Set back
    // under the canopy, clear of the widest bus parked as far toward the hotel as the bay takes
    // it, so the bus can always drive on out of the bay.
    for (float z : {kCanopyFrom_z + 0.3f, kCanopyTo_z - 0.3f}) {
        SceneObject& post = part(engine, hotel, "CanopyPost", Shape::cylinder,
                                 {front_x + kPostSetBack_m, kCanopyHeight_m * 0.5f, z}, {0.22f, kCanopyHeight_m, 0.22f},
                                 kBrass);
        auto& solid = post.add<Collider>();
        solid.shape = ColliderShape::cylinder;
        solid.size = {0.3f, kCanopyHeight_m, 0.3f};
    }
    part(engine, hotel, "Carpet", Shape::marking, {front_x + depth * 0.5f, 0.05f, layout.valet_stand.z},
         {depth, 1.0f, 2.2f}, kCarpet);
    part(engine, hotel, "DoormanDesk", Shape::box, {layout.facade_x_m - 1.0f, 0.55f, layout.valet_stand.z + 2.6f},
         {0.9f, 1.1f, 1.4f}, {0.35f, 0.2f, 0.1f, 1.0f});
    part(engine, hotel, "DoormanSign", Shape::sign, {layout.facade_x_m - 1.0f, 0.0f, layout.valet_stand.z - 2.6f},
         {1.0f, 2.0f, 0.1f}, kBrass);
}

// The bay's painted outline and the arrow over it: the markings hidden once the bus is parked.
SceneObject& build_bay_markings(Engine& engine, SceneObject& bay) {
    SceneObject& markings = engine.create("HotelBayMarkings", &bay);
    build_bay_outline(engine, markings, Vec3(0.0f), kHotelBayLines_m, kBayPaint);
    SceneObject& arrow = part(engine, markings, "HotelBayArrow", Shape::cone, {0.0f, 7.0f, 0.0f}, {1.6f, 2.2f, 1.6f},
                              kBayPaint, kArrowGlow);
    arrow.set_local_euler_deg({180.0f, 0.0f, 0.0f});  // the tip points down at the bay
    return markings;
}

// The meter starts empty and disabled. It belongs to the bay and not to the markings, so it can
// still show after they are hidden.
UiImage& build_bay_meter(Engine& engine, SceneObject& bay, const char* name) {
    UiImage& meter = ui_image(engine, &bay, name, "", ui_rect(0.5f, 0.0f, 0.0f, 112.0f, 420.0f, 36.0f), palette::kGo);
    meter.fill_method = FillMethod::horizontal;
    meter.set_fill_amount(0.0f);
    meter.set_enabled(false);
    return meter;
}
}  // namespace

HotelParkingScript& build_hotel(Engine& engine, SceneObject& level_root, const SiteFrame& frame,
                                const HotelLayout& layout, SceneObject* buses) {
    SceneObject& hotel = place(engine, level_root, "Hotel", frame, Vec3(0.0f));
    const float forecourt_from_x = layout.lay_by_x_m - 4.2f;  // just off the road's edge
    const float forecourt_mid_z = (kForecourtFrom_z + kForecourtTo_z) * 0.5f;
    const float forecourt_width = layout.facade_x_m - forecourt_from_x;
    part(engine, hotel, "Forecourt", Shape::box, {forecourt_from_x + forecourt_width * 0.5f, 0.0f, forecourt_mid_z},
         {forecourt_width, 0.07f, kForecourtTo_z - kForecourtFrom_z}, kForecourt)
        .get<Visual>()
        ->casts_shadow = false;
    build_building(engine, hotel, layout);
    build_entrance(engine, hotel, layout);

    SceneObject& bay = engine.create("HotelBay", &hotel);
    bay.set_local_position(layout.bay);
    add_bay_trigger(bay);
    auto& script = bay.add<HotelParkingScript>();
    script.Fit.outline_m = kHotelBayLines_m;
    script.parkingimage = &build_bay_meter(engine, bay, "HotelParkingMeter");
    SceneObject& markings = build_bay_markings(engine, bay);
    mark_bay_goal(markings, "Drive to the Grand Hotel", "yellow");  // a goal until the bus is parked
    script.parkingimageobject = markings;
    const float lane_x = Road::kLaneOffset_m, bay_x = layout.lay_by_x_m;
    script.hotelparkingpath = build_guide_path(engine, level_root, "HotelParkingPath", frame,
                                               {{lane_x, 0, -40.0f}, {lane_x, 0, -26.0f}, {bay_x - 0.6f, 0, -11.0f},
                                                {bay_x, 0, -7.0f}},
                                               3.5f, {0.5f, 1.4f});
    SceneObject& valet_path = build_guide_path(
        engine, level_root, "ParkingBoyPath", frame,
        {{bay_x - 2.4f, 0, 4.0f}, {bay_x - 2.6f, 0, 8.6f}, {bay_x - 1.0f, 0, 9.5f}, layout.driver_arrives}, 1.1f,
        {0.45f, 0.45f});
    valet_path.hide();
    script.parkingboypath = valet_path;
    if (buses) {
        Ref<RigidBody>* fields[] = {&script.car1, &script.car2, &script.car3, &script.car4, &script.car5};
        for (size_t i = 0; i < std::size(fields) && i < buses->child_count(); ++i)
            *fields[i] = buses->children()[i]->get_in_children<RigidBody>();
    }
    return script;
}
