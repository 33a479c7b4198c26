/*
 * Finds the level files, loads them and turns them into templates and start placements for the
 * gameplay scene. The folder search feeds the loader, and both results are kept for the whole run.
 * A single played file can override them: the broken check and the level set look at that override
 * first and leave the shipped files unread while it is active. Choose the override before calling
 * playable_levels, since a set keeps the plans it was built with.
 */
#include "content/shipped_levels.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "content/course_ui.h"
#include "courses/course_clock_readout.h"
#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"

namespace {
// The designer's file played in place of the shipped levels, while `active`.
struct PlayedFile {
    // Kept apart from `plan` so that a played file with problems (active, null plan) differs from
    // no played file at all.
    bool active = false;
    std::shared_ptr<const LevelPlan> plan;
};
PlayedFile& played_file() {
    static PlayedFile played;
    return played;
}

// Index 0 gives "level01.toml" and index 9 gives "level10.toml".
std::string file_name(int level_index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level_index + 1);
    return name;
}

std::string root_name(int level_index) { return "Level " + std::to_string(level_index + 1); }

// An empty level root, so the scene still has its level object when a file cannot be played.
Template broken_template(int level_index, std::string file) {
    // The lambda captures its values by copy because it runs later, when the level is
    // instantiated; the log line appears then, not when the set is built.
    return {root_name(level_index), [level_index, file](Engine& engine, SceneObject* parent) -> SceneObject& {
                log_error("levels: " + file + " cannot be played (its errors are logged above)");
                return engine.create(root_name(level_index), parent);
            }};
}
}  // namespace

std::optional<std::filesystem::path> levels_folder() {
    // The static initialiser runs once, so a failed search is remembered too and is neither
    // repeated nor logged again.
    static const std::optional<std::filesystem::path> folder = [] {
        std::error_code error;
        // With an error code passed, an unreadable link gives an empty path instead of throwing,
        // and the candidates then become relative to the working directory.
        const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path beside = binary.parent_path();
        const std::filesystem::path candidates[] = {beside / "levels", beside / ".." / "share" / "busdrive" / "levels"};
        for (const std::filesystem::path& candidate : candidates)
            if (std::filesystem::is_directory(candidate, error)) return std::optional(candidate.lexically_normal());
        log_error("levels: no level folder beside the game (looked in " + candidates[0].string() + " and " +
                  candidates[1].lexically_normal().string() + ")");
        return std::optional<std::filesystem::path>();
    }();
    return folder;
}

const std::vector<LevelLoad>& shipped_levels() {
    static const std::vector<LevelLoad> levels = [] {
        std::vector<LevelLoad> loads;
        const std::optional<std::filesystem::path> folder = levels_folder();
        for (int i = 0; i < kLevelCount; ++i) {
            if (!folder) {
                // A load with no plan still fills the slot, so entry i stays level i.
                loads.push_back({nullptr, {{file_name(i), 1, 1, "file", "no level folder"}}});
                continue;
            }
            loads.push_back(load_level_file(*folder / file_name(i)));
            for (const std::string& line : loads.back().error_lines()) log_error(line);
        }
        return loads;
    }();
    return levels;
}

bool is_level_broken(int level_index) {
    // With a played file active the index does not matter, since every level plays that one plan.
    if (played_file().active) return !played_file().plan;
    const std::vector<LevelLoad>& levels = shipped_levels();
    // The range tests come first so that the lookup never runs on a bad index.
    return level_index < 0 || level_index >= static_cast<int>(levels.size()) || !levels[level_index].plan;
}

void play_level_file(std::shared_ptr<const LevelPlan> plan) { played_file() = {true, std::move(plan)}; }

void play_shipped_levels() { played_file() = {}; }

LevelSet playable_levels(std::function<LevelScene()> scene) {
    LevelSet set;
    for (int i = 0; i < kLevelCount; ++i) {
        const PlayedFile& played = played_file();
        std::shared_ptr<const LevelPlan> plan = played.active ? played.plan : shipped_levels()[i].plan;
        if (!plan) {
            set.templates.push_back(broken_template(i, played.active ? "the level file" : file_name(i)));
            // Zero placements keep the three lists the same length, so one index fits them all.
            set.start_positions.push_back(Vec3(0.0f));
            set.start_rotations.push_back(Vec3(0.0f));
            continue;
        }
        // Both placements are read before the plan is moved into the template below.
        set.start_positions.push_back(level_start_position(*plan));
        set.start_rotations.push_back(level_start_rotation(*plan));
        set.templates.push_back(level_template(std::move(plan), root_name(i), scene));
    }
    return set;
}

LevelScene played_level_scene(GameplayScript& controller, SceneObject& camera) {
    const ChaseCamera* chase = camera.get<ChaseCamera>();
    Engine& engine = controller.engine();
    // Without a chase camera on the object the driven bus is null.
    return {.driven_bus = chase ? chase->target.get() : nullptr,
            .buses = controller.Bike.get(),
            .chase_camera = &camera,
            .level_controller = &controller,
            .checkpoint_pop_up = engine.find_by_name_quiet(course_ui::kCheckPointPopUp),
            .course_clock = engine.find_first_quiet<CourseClockReadout>(),
            .is_played = true};
}
