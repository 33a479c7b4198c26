// The valet car park further down the road: a row of bays with parked cars, the final bay
// with its meter, guide path and arrow, and the roof sign on every bus that turns once the valet
// has parked it.
#include <array>

#include "content/buses.h"
#include "content/hotel_parts.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "game/game_keys.h"
#include "missions/hotelfinallparking.h"
#include "missions/valet_roof_sign.h"
#include "platform/physics.h"

namespace {
constexpr float kBayOffRoad_m = 4.5f;        // the bay's middle, from the road's edge
constexpr float kCarParkFrom_z = -20.0f, kCarParkTo_z = 20.0f;
constexpr float kWallHeight_m = 2.2f;
constexpr float kSignHeight_m = 4.4f;
constexpr Colour kConcrete{0.62f, 0.62f, 0.6f, 1.0f};
constexpr Colour kWall{0.75f, 0.74f, 0.7f, 1.0f};
constexpr Colour kPost{0.25f, 0.27f, 0.3f, 1.0f};
constexpr Colour kPaint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kSignGold{1.0f, 0.78f, 0.15f, 1.0f};
constexpr Colour kSignGlow{0.7f, 0.5f, 0.05f, 1.0f};
constexpr Colour kParkedCars[] = {{0.7f, 0.7f, 0.75f, 1.0f}, {0.2f, 0.25f, 0.5f, 1.0f}};

// The floor, a low back wall with the car park's name board on posts above it, lamp posts, the
// painted bay rows and the cars already parked. Nothing hangs over the bays: the chase camera
// keeps its view of the bus.
void build_shelter(Engine& engine, SceneObject& park, float road_half_m) {
    const float back_x = road_half_m + kBayOffRoad_m + 4.5f;
    const float mid_z = (kCarParkFrom_z + kCarParkTo_z) * 0.5f, length = kCarParkTo_z - kCarParkFrom_z;
    visual_part(engine, park, "CarParkFloor", Shape::box, {road_half_m + 0.3f + (back_x - road_half_m) * 0.5f, 0.0f, mid_z},
                {back_x - road_half_m - 0.3f, 0.07f, length}, kConcrete)
        .get<Visual>()
        ->casts_shadow = false;
    SceneObject& wall = visual_part(engine, park, "CarParkWall", Shape::box, {back_x, kWallHeight_m * 0.5f, mid_z},
                                    {0.4f, kWallHeight_m, length}, kWall);
    wall.add<Collider>().size = {0.4f, kWallHeight_m, length};
    for (float z : {-5.0f, 5.0f})
        visual_part(engine, park, "CarParkSignPost", Shape::cylinder, {back_x, kSignHeight_m * 0.5f, z},
                    {0.2f, kSignHeight_m, 0.2f}, kPost);
    SceneObject& sign = visual_part(engine, park, "CarParkSign", Shape::box, {back_x - 0.2f, kSignHeight_m, 0.0f},
                                    {0.3f, 1.6f, 11.0f}, kSignGold, kSignGlow);
    // Painted on the face turned to the road.
    SceneObject& face = engine.create("CarParkSignText", &sign);
    face.set_local_position({-0.2f, 0.0f, 0.0f});
    face.set_local_euler_deg({0.0f, -90.0f, 0.0f});
    auto& text = face.add<Text3D>();
    text.text = "VALET PARKING";
    text.size_m = 1.1f;
    text.colour = {0.1f, 0.1f, 0.15f, 1.0f};
    text.one_sided = true;
    for (float z : {kCarParkFrom_z + 2.0f, kCarParkTo_z - 2.0f}) {
        visual_part(engine, park, "LampPost", Shape::cylinder, {back_x - 0.6f, 3.0f, z}, {0.16f, 6.0f, 0.16f}, kPost);
        visual_part(engine, park, "Lamp", Shape::box, {back_x - 1.2f, 6.0f, z}, {1.2f, 0.2f, 0.4f}, kPost,
                    {0.9f, 0.85f, 0.6f, 1.0f});
    }
    // The neighbouring bays: a parked car in each, a divider between them and the final bay.
    const float divider_z = kHotelBayLines_m.y * 0.5f;
    for (float z : {-divider_z - 7.5f, divider_z + 7.5f}) {
        const float x = road_half_m + kBayOffRoad_m;
        visual_part(engine, park, "ParkedCar", Shape::box, {x, 0.8f, z}, {1.9f, 1.5f, 4.4f},
                    kParkedCars[z < 0 ? 0 : 1]);
    }
    for (float z : {-divider_z, divider_z})
        visual_part(engine, park, "BayDivider", Shape::marking, {road_half_m + kBayOffRoad_m, 0.07f, z},
                    {kHotelBayLines_m.x, 1.0f, 0.18f}, kPaint);
}

// On every bus, a gold "VALET" board on a short post above the roof: the final bay turns it, and
// it shows once the valet has the keys.
void build_roof_signs(Engine& engine, Hotelfinallparking& bay, ValetRoofSign& shown, SceneObject* cars) {
    if (!cars) return;
    std::array<Ref<>*, 5> buses{&bay.car1, &bay.car2, &bay.car3, &bay.car4, &bay.car5};
    std::array<Ref<>*, 5> turned{&bay.car1com, &bay.car2com, &bay.car3com, &bay.car4com, &bay.car5com};
    for (size_t i = 0; i < buses.size() && i < cars->child_count(); ++i) {
        SceneObject& bus = *cars->children()[i];
        const float roof_m = bus_spec(static_cast<int>(i) + 1).size_m.y;
        SceneObject& post = visual_part(engine, bus, "ValetSignPost", Shape::cylinder, {0.0f, roof_m + 0.2f, 0.0f},
                                        {0.12f, 0.4f, 0.12f}, {0.2f, 0.2f, 0.2f, 1.0f});
        SceneObject& board = visual_part(engine, bus, "ValetSign", Shape::box, {0.0f, roof_m + 0.65f, 0.0f},
                                         {1.5f, 0.5f, 0.1f}, kSignGold, kSignGlow);
        // The word on both faces of the board, each seen only from its own side.
        for (const float side : {1.0f, -1.0f}) {
            SceneObject& face = engine.create("ValetSignText", &board);
            face.set_local_position({0.0f, 0.0f, side * 0.06f});
            face.set_local_euler_deg({0.0f, side > 0.0f ? 0.0f : 180.0f, 0.0f});
            auto& label = face.add<Text3D>();
            label.text = "VALET";
            label.size_m = 0.4f;
            label.colour = {0.1f, 0.1f, 0.15f, 1.0f};
            label.one_sided = true;
        }
        *buses[i] = bus;
        *turned[i] = board;
        shown.signs.emplace_back(&post);
        shown.signs.emplace_back(&board);
    }
}
}  // namespace

Vec3 final_bay_spot(float road_width_m) { return {road_width_m * 0.5f + kBayOffRoad_m, 0.0f, 0.0f}; }

SceneObject& build_valet_car_park(Engine& engine, SceneObject& level_root, const SiteFrame& frame, float road_width_m,
                          SceneObject& final_path, SceneObject* buses) {
    SceneObject& park = place(engine, level_root, "ValetCarPark", frame, Vec3(0.0f));
    build_shelter(engine, park, road_width_m * 0.5f);
    const Vec3 spot = final_bay_spot(road_width_m);
    build_bay_outline(engine, park, spot, kHotelBayLines_m, kPaint);

    SceneObject& bay = place(engine, final_path, "FinalBay", frame, spot);
    add_bay_trigger(bay);
    auto& script = bay.add<Hotelfinallparking>();
    script.Fit.outline_m = kHotelBayLines_m;
    UiImage& meter = ui_image(engine, &bay, "FinalParkingMeter", "", ui_rect(0.5f, 0.0f, 0.0f, 112.0f, 420.0f, 36.0f),
                              palette::kGo);
    meter.fill_method = FillMethod::horizontal;
    meter.set_fill_amount(0.0f);
    meter.set_enabled(false);
    script.parkingimage = &meter;
    // The bay's own frame: the guide comes in from the right-hand lane.
    const float lane_x = Road::kLaneOffset_m - spot.x;
    SceneObject& guide = build_guide_path(engine, bay, child_names::kParkingPath, SiteFrame{},
                                          {{lane_x, 0, -40.0f}, {lane_x, 0, -26.0f}, {-0.6f, 0, -11.0f}, {0, 0, -7.0f}},
                                          3.5f, {0.5f, 1.4f});
    SceneObject& arrow = visual_part(engine, guide, "FinalBayArrow", Shape::cone, {0.0f, 7.0f, 0.0f},
                                     {1.6f, 2.2f, 1.6f}, kSignGold, kSignGlow);
    arrow.set_local_euler_deg({180.0f, 0.0f, 0.0f});
    mark_bay_goal(guide, "Drive to the valet car park", "white");  // a goal from the hand-over until parked
    auto& roof_signs = park.add<ValetRoofSign>();
    roof_signs.finalparkingpath = final_path;
    build_roof_signs(engine, script, roof_signs, buses);
    return guide;
}
