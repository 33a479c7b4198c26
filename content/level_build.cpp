// Building a loaded level: ground, road, the pieces (missions chained last to first), the bend
// warning signs, the roadside scenery around what the pieces and signs keep clear, and the
// autopilot's route.
#include <algorithm>
#include <string>

#include "content/bend_signs.h"
#include "content/level_file.h"
#include "content/level_kit.h"
#include "content/level_route.h"
#include "game/guide_target.h"
#include "game/road.h"
#include "platform/autopilot.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr float kStartHeight_m = 0.3f;  // dropped from just above the road

void build_ground_under(Engine& engine, SceneObject& root, const LevelPlan& plan) {
    const GroundArea area = level_ground_area(plan.road, plan.side_roads);
    const Vec3 centre = (area.low + area.high) * 0.5f;
    build_ground(engine, &root, centre, {area.high.x - area.low.x, area.high.z - area.low.z}, plan.ground);
    build_world_edge(engine, &root, area.low, area.high);
}

// A mission the guide would otherwise not know: the arrow and the minimap point at its root. A
// mission that marks its own goals (on the root or on parts that move, like a car) keeps them.
void mark_as_goal(SceneObject& mission_root) {
    if (mission_root.get_in_children<GuideTarget>()) return;
    mission_root.add<GuideTarget>().far_hint = "Follow the arrow to your next goal";
    if (!mission_root.get<MapMark>()) mission_root.add<MapMark>();
}

// The file's "Class.field" values, on every behaviour of that class in what the piece just built
// (the level root's children from `first_child` on). Loading checked each value and that the piece
// builds its class, so a problem here (a builder that builds differently from its trial at load)
// is one line at the value's place in the file.
void set_piece_fields(SceneObject& root, size_t first_child, const LevelPiece& piece, const std::string& file) {
    for (const FieldSetting& setting : piece.fields) {
        const std::string where = file + ":" + std::to_string(setting.line) + ":" + std::to_string(setting.column) + ": " +
                                  setting.kind + "." + setting.field + ": ";
        int found = 0;
        std::vector<SceneObject*> stack;
        for (size_t child = first_child; child < root.child_count(); ++child) stack.push_back(root.child(child));
        while (!stack.empty()) {
            SceneObject* object = stack.back();
            stack.pop_back();
            for (SceneObject* child : object->children()) stack.push_back(child);
            for (const auto& component : object->components()) {
                auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                if (!behaviour || behaviour->kind().name != setting.kind) continue;
                ++found;
                if (const std::string problem = set_field_by_name(*behaviour, setting.field, setting.value); !problem.empty())
                    log_error(where + problem);
            }
        }
        if (found == 0) log_error(where + "the " + piece.kind + " piece built no " + setting.kind);
    }
}

struct BuiltPieces {
    std::vector<PieceContext::Clearing> clearings;
    std::vector<PieceContext::PlacedStep> steps;  // in file order
    std::vector<ChecklistStep> checklist;         // in file order
    std::vector<LevelHazard> hazards;             // each kind once, in the order first laid
};

void build_roads(Engine& engine, SceneObject& root, const LevelPlan& plan) {
    build_road(engine, &root, plan.road.rounded_line(), plan.road.width_m());
    for (const SideRoad& side_road : plan.side_roads) {
        build_road(engine, &root, side_road.road.rounded_line(), side_road.road.width_m());
        build_road_patch(engine, &root, side_road.road.points().front(), std::max(plan.road.width_m(), side_road.road.width_m()));
    }
}

// Along the road and then along each side road, each keeping clear of the others; a side road's
// scenery has a seed of its own, so adding one leaves the road's scenery as it was.
void plant_scenery(Engine& engine, SceneObject& root, const LevelPlan& plan, const std::vector<PieceContext::Clearing>& clearings) {
    std::vector<const Road*> roads{&plan.road};
    for (const SideRoad& side_road : plan.side_roads) roads.push_back(&side_road.road);
    for (size_t i = 0; i < roads.size(); ++i) {
        SceneryOptions options{plan.scenery_seed + static_cast<uint32_t>(i), plan.scenery_density, clearings, {}};
        for (size_t j = 0; j < roads.size(); ++j)
            if (j != i) options.other_routes.push_back(roads[j]->points());
        build_roadside_scenery(engine, &root, roads[i]->points(), roads[i]->width_m(), options);
    }
}

// Last to first, so each mission piece can be handed the mission that follows it. A mission with
// an earlier one before it starts hidden; the earlier one shows it when done.
BuiltPieces build_pieces(Engine& engine, SceneObject& root, const LevelPlan& plan, const LevelScene& scene) {
    std::vector<std::vector<PieceContext::PlacedStep>> steps(plan.pieces.size());
    std::vector<std::vector<ChecklistStep>> checklist(plan.pieces.size());
    std::vector<std::vector<LevelHazard>> hazards(plan.pieces.size());
    BuiltPieces built;
    SceneObject* next_mission = nullptr;
    size_t first_mission = 0;
    while (first_mission < plan.pieces.size() && !plan.pieces[first_mission].plan.is_mission) ++first_mission;
    for (size_t i = plan.pieces.size(); i-- > 0;) {
        const LevelPiece& piece = plan.pieces[i];
        if (!piece.plan.build) continue;
        PieceContext ctx(engine, root, plan.road, piece.site, scene,
                         plan.file + ": piece[" + std::to_string(i) + "] (" + piece.kind + ")");
        ctx.set_side_roads(&plan.side_roads);
        if (piece.plan.is_mission) ctx.next_mission = next_mission;
        const size_t children_before = root.child_count();
        piece.plan.build(ctx);
        set_piece_fields(root, children_before, piece, plan.file);
        if (piece.plan.is_mission) {
            // The first mission is under way from the start, even one whose builder left it hidden.
            if (ctx.mission_root) {
                ctx.mission_root->set_shown(i == first_mission);
                mark_as_goal(*ctx.mission_root);
            } else {
                log_error(plan.file + ": piece[" + std::to_string(i) + "] (" + piece.kind + ") made no mission root");
            }
            for (ChecklistStep& step : ctx.checklist)
                if (!step.finished_by) step.finished_by = next_mission;
            next_mission = ctx.mission_root;
        }
        checklist[i] = std::move(ctx.checklist);
        hazards[i] = std::move(ctx.hazards);
        built.clearings.insert(built.clearings.end(), ctx.clearings.begin(), ctx.clearings.end());
        steps[i] = std::move(ctx.route_steps);
    }
    for (auto& piece_steps : steps) built.steps.insert(built.steps.end(), piece_steps.begin(), piece_steps.end());
    for (auto& piece_steps : checklist) built.checklist.insert(built.checklist.end(), piece_steps.begin(), piece_steps.end());
    for (const auto& piece_hazards : hazards)
        for (const LevelHazard& hazard : piece_hazards)
            if (std::none_of(built.hazards.begin(), built.hazards.end(),
                             [&](const LevelHazard& known) { return known.name == hazard.name; }))
                built.hazards.push_back(hazard);
    return built;
}
}  // namespace

SceneObject& build_level(Engine& engine, SceneObject* parent, const LevelPlan& plan, const std::string& root_name,
                         const LevelScene& scene) {
    SceneObject& root = engine.create(root_name, parent);
    build_ground_under(engine, root, plan);
    build_roads(engine, root, plan);
    BuiltPieces pieces = build_pieces(engine, root, plan, scene);
    for (const PieceContext::Clearing& clearing : build_bend_signs(engine, root, plan.road, pieces.clearings))
        pieces.clearings.push_back(clearing);
    plant_scenery(engine, root, plan, pieces.clearings);
    // The root sits at the origin, so points in its frame serve the autopilot as they are.
    // As it is drawn, bends and all: for putting a lost bus back on it and for the minimap.
    root.add<LevelRoad>().road = Road(plan.road.rounded_line(), plan.road.width_m());
    auto& checklist = root.add<LevelChecklist>();
    checklist.steps = pieces.checklist;
    checklist.hazards = pieces.hazards;
    auto& route = root.add<AutopilotRoute>();
    route.steps = merge_route(lane_route(plan.road, plan.cruise_kmh), pieces.steps, plan.extra_steps);
    route.along_m = [road = plan.road](Vec3 world) { return road.along_nearest(world); };
    route.reset_button = "ResetButton";  // the gameplay scene's Reset, back into the lane
    return root;
}

Template level_template(std::shared_ptr<const LevelPlan> plan, std::string root_name, std::function<LevelScene()> scene) {
    return {root_name, [plan = std::move(plan), root_name, scene = std::move(scene)](Engine& engine, SceneObject* parent) -> SceneObject& {
                return build_level(engine, parent, *plan, root_name, scene ? scene() : LevelScene{});
            }};
}

Vec3 level_start_position(const LevelPlan& plan) { return plan.start.position + Vec3(0.0f, kStartHeight_m, 0.0f); }

Vec3 level_start_rotation(const LevelPlan& plan) { return {0.0f, plan.start.heading_deg, 0.0f}; }
