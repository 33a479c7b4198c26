// The passenger bays as level pieces: "stop_bay", where a passenger boards once the door button
// is pressed, and "terminal_bay", which ends the level. Both stand in the right-hand lane facing
// along the road unless the file places them otherwise. The stop hands over to the next mission
// in the file, normally the terminal.
#include <cmath>
#include <functional>

#include "content/level_piece.h"
#include "content/passenger_bays.h"
#include "platform/log.h"

namespace {
constexpr float kBayFootprint_m = 20.0f;     // a bay's painted length and a little room
constexpr float kBayApproach_kmh = 24.0f;
constexpr float kStopStand_s = 0.5f;         // then it waits for the door button
constexpr float kTerminalStand_s = 30.0f;    // longer than the terminal takes to end the level

BaySite bay_site(const PieceContext& ctx) {
    return {ctx.site.position, ctx.site.heading_deg, ctx.buses(), ctx.chase_camera()};
}

// The autopilot comes to rest in the bay and stands there for `stand_s`, and until `press` is
// pressed; `is_done`, when given, says the bay's work is over.
void stand_in_bay(PieceContext& ctx, float stand_s, std::string press, std::function<bool()> is_done = {}) {
    RouteStep step;
    step.point = ctx.site.position;
    step.speed_kmh = kBayApproach_kmh;
    step.stop_s = stand_s;
    step.press = std::move(press);
    step.is_done = std::move(is_done);
    ctx.add_route_step(ctx.site.along_m, std::move(step));
}

// A bay is driven into from the road, so it must lie on it.
void check_on_road(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const float off_m = road.distance_to(site.position) - road.width_m() * 0.5f;
    if (off_m <= 0.0f) return;
    const char* key = settings.has("position") ? "position" : "offset_m";
    settings.error(key, "the bay lies " + format_float(std::ceil(off_m)) + " m off the road; a bay must be on it");
}

PiecePlan parse_stop_bay(PieceSettings& settings, const PieceSite& site, const Road& road) {
    check_on_road(settings, site, road);
    return {[](PieceContext& ctx) {
                if (!ctx.next_mission)
                    log_error("stop_bay: no mission follows it in the level file, so finishing the stop leads nowhere");
                const BaySite site = bay_site(ctx);
                ParkingPositionScript& bay = build_stop_bay(ctx.engine, ctx.level_root, site, ctx.next_mission);
                ctx.mission_root = &bay.object();
                ctx.add_checklist_step("Pick up passengers at the bus stop", bay.object());
                keep_bay_clear(ctx, site);
                // The stop's bay goes once its passenger is aboard.
                stand_in_bay(ctx, kStopStand_s, kDoorButtonName, [left = Ref<>(bay.object())] { return !left.get(); });
            },
            kBayFootprint_m, true};
}

PiecePlan parse_terminal_bay(PieceSettings& settings, const PieceSite& site, const Road& road) {
    check_on_road(settings, site, road);
    return {[](PieceContext& ctx) {
                const BaySite site = bay_site(ctx);
                FinalPositionScript& bay = build_terminal_bay(ctx.engine, ctx.level_root, site);
                ctx.mission_root = &bay.object();
                ctx.add_checklist_step("Park at the terminal to let the passengers off", bay.object());
                keep_bay_clear(ctx, site);
                stand_in_bay(ctx, kTerminalStand_s, "");
            },
            kBayFootprint_m, true};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("stop_bay", parse_stop_bay);
BUSDRIVE_REGISTER_PIECE("terminal_bay", parse_terminal_bay);
