#pragma once
// A level as a data file (content/levels/levelNN.toml): the ground's theme, the road, the
// roadside scenery, where the bus starts, the pieces placed along the road and any extra steps of
// the autopilot's route. Loading checks the whole file and reports every problem as one line
// "FILE:LINE:COLUMN: PATH: what is wrong"; a file with any problem yields no plan. A plan holds
// no engine objects: `build_level` makes them each time the level is instantiated.
//
//     theme = "grass"                       # grass, dry_grass or sand
//     [road]
//     points = [[0, 0], [0, 90], [70, 90]]  # driven from the first point to the last
//     [scenery]
//     seed = 1                              # the same seed plants the same trees
//     [[side_road]]
//     at_m = 40                             # leaves the road here ...
//     points = [[-60, 40]]                  # ... and runs through these points
//     [[piece]]
//     kind = "stop_bay"
//     at_m = 125                            # metres along the road; or position = [x, z]
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_piece.h"
#include "platform/scene_object.h"
#include "platform/scene_registry.h"

// One `[[piece]]` of the file, read and placed.
struct LevelPiece {
    std::string kind;
    PieceSite site;
    PiecePlan plan;
    std::vector<FieldSetting> fields;  // set on the piece's behaviours once it is built
};

struct LevelPlan {
    std::string file;  // the file's name, as error lines and log lines give it
    std::string theme;
    Colour ground{};
    Road road;
    std::vector<SideRoad> side_roads;
    float cruise_kmh = 35.0f;  // the autopilot's speed along the road
    float scenery_density = 1.0f;  // 0: no roadside scenery
    uint32_t scenery_seed = 1;
    PieceSite start;  // where the bus container stands, on the ground
    std::vector<LevelPiece> pieces;  // in file order
    std::vector<PieceContext::PlacedStep> extra_steps;  // the file's own [[route]] entries
};

struct LevelLoad {
    std::shared_ptr<const LevelPlan> plan;  // null when the file has any problem
    std::vector<LevelFileError> errors;
    // One line per problem, the first kShownErrors of them, then one "… and N more" line.
    static constexpr size_t kShownErrors = 20;
    std::vector<std::string> error_lines() const;
};

// `file_name` names the text in error lines.
LevelLoad parse_level(std::string_view text, const std::string& file_name);
// Reads and parses the file; a file that cannot be read (missing, not a regular file, too big) is
// one error at 1:1. Never blocks.
LevelLoad load_level_file(const std::filesystem::path& path);

// The level's root object `root_name` under `parent`, at the origin, holding the ground, the road,
// the pieces, the scenery and the autopilot's route. The pieces use the parts of `scene`.
SceneObject& build_level(Engine& engine, SceneObject* parent, const LevelPlan& plan, const std::string& root_name,
                         const LevelScene& scene = {});
// Builds the level when instantiated, into the scene parts `scene` gives at that moment (none
// when empty).
Template level_template(std::shared_ptr<const LevelPlan> plan, std::string root_name,
                        std::function<LevelScene()> scene = {});

// The bus container's start placement: a little above the ground, so it settles on its wheels.
Vec3 level_start_position(const LevelPlan& plan);
Vec3 level_start_rotation(const LevelPlan& plan);  // Euler angles, degrees
