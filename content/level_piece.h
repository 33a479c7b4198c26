#pragma once
// The pieces a level file places. A level file chooses pieces by kind and says where they go; each
// kind is one C++ parser that reads and checks its settings when the file loads, and returns the
// builder that makes its objects when the level is built. The level loader (level_file.*) owns the
// file, the road, the scenery and the autopilot's route; a piece only ever sees what is here.
//
// Registering a kind, in the piece's own .cpp:
//
//     PiecePlan parse_stop_bay(PieceSettings& settings, const PieceSite& site, const Road& road) {
//         const float wait_s = settings.number("wait_s", 0.5f, 0.0f, 30.0f);
//         return {[wait_s](PieceContext& ctx) { ... build, then ctx.add_route_step(...) ... }, 9.0f, true};
//     }
//     BUSDRIVE_REGISTER_PIECE("stop_bay", parse_stop_bay);
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_checklist.h"
#include "game/road.h"
#include "platform/autopilot.h"
#include "platform/scene_object.h"

class CourseClockReadout;
class Engine;
class GameplayScript;

// A side road: its own polyline, leaving the level's road at a junction `junction_m` along it
// (its first point is the road's centre line there). Traffic lights and turning traffic meet it
// there; the autopilot keeps to the level's road.
struct SideRoad {
    Road road;
    float junction_m = 0.0f;
};

// One problem in a level file: "FILE:LINE:COLUMN: PATH: what is wrong".
struct LevelFileError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string path;  // e.g. "piece[2].at_m"
    std::string message;
    std::string text() const;
};

// A field of a behaviour class set from a level file: `[piece.fields]` holds "Class.field" = value.
// Checked when the file loads, so setting it when the level is built cannot fail.
struct FieldSetting {
    std::string kind;   // the behaviour class
    std::string field;
    std::string value;  // as text, the way the field reads it
    int line = 0;       // where the value stands in the file
    int column = 0;
};

using ClassSet = std::set<std::string, std::less<>>;

// A table of the level file (a piece, the road, the start) as its reader sees it. Every read names
// its key, checks type and range, and records a problem with the value's line and column; a read
// that fails returns the fallback so the caller goes on and reports every problem in one pass.
// Keys nobody read are reported as unknown by `report_unread` (a typo is never silently ignored).
class PieceSettings {
public:
    // `table` is a toml::table of the parsed file (kept opaque so this header stays light).
    PieceSettings(const void* table, std::string file, std::string path, std::vector<LevelFileError>& errors);

    bool has(std::string_view key) const;
    float number(std::string_view key, float fallback, float low, float high);
    float required_number(std::string_view key, float low, float high);
    int integer(std::string_view key, int fallback, int low, int high);
    bool flag(std::string_view key, bool fallback);
    // `allowed` empty: any text.
    std::string text(std::string_view key, std::string fallback, const std::vector<std::string>& allowed = {});
    std::string required_text(std::string_view key, const std::vector<std::string>& allowed = {});
    // [[x, z], ...] on the ground; an absent key gives an empty list. `min_count` is checked when present.
    std::vector<Vec3> ground_points(std::string_view key, size_t min_count = 1);
    // The sub-table `key` of "Class.field" = value entries; each class must exist, be one the
    // `piece_kind` piece builds (`classes_built`, asked only when there are entries) and each
    // field be a number, whole number, flag or text of it, with a value the field takes.
    std::vector<FieldSetting> field_settings(std::string_view key, std::string_view piece_kind,
                                             const std::function<ClassSet()>& classes_built);
    // A list of numbers.
    std::vector<float> numbers(std::string_view key, float low, float high);
    // A sub-table (e.g. `[piece.route]`), with its own path; nullopt-like: `present()` false when absent.
    PieceSettings table(std::string_view key);
    bool present() const { return table_ != nullptr; }

    // A problem the piece finds itself, at the key's value (or at the table when the key is absent).
    void error(std::string_view key, std::string message);
    // Records one "unknown key" problem per key of the table that no read asked for.
    void report_unread();
    // Keys that were read, so a caller can mark keys it handles itself (e.g. the loader's `kind`, `at_m`).
    void mark_read(std::string_view key) { read_.insert(std::string(key)); }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

private:
    const void* value_of(std::string_view key);
    void error_at(const void* node, std::string_view key, std::string message);

    const void* table_ = nullptr;
    std::string file_;
    std::string path_;
    std::vector<LevelFileError>* errors_;
    std::set<std::string, std::less<>> read_;
};

// Where the file put a piece, in the level root's frame: on the road by `at_m` and `side`, or at an
// explicit `position = [x, z]` and `heading_deg`. `along_m` is the distance along the road of the
// nearest road point either way, which orders the autopilot's steps.
struct PieceSite {
    Vec3 position{0.0f};
    float heading_deg = 0.0f;
    float along_m = 0.0f;
};

// The parts of the scene building a level that its pieces may use. The gameplay scene hands them
// all over (`is_played`); a level built only to be looked at (the map tool, a test of a layout)
// has none, and its pieces leave unwired what would use them.
struct LevelScene {
    SceneObject* driven_bus = nullptr;
    SceneObject* buses = nullptr;         // "Cars": every bus, the driven one among them
    SceneObject* chase_camera = nullptr;  // the object carrying the chase camera
    GameplayScript* level_controller = nullptr;
    SceneObject* checkpoint_pop_up = nullptr;    // the course screen's "+15 s"
    CourseClockReadout* course_clock = nullptr;  // the course screen's clock beside the level's
    bool is_played = false;
};

// What a piece's builder gets when the level is built, and what it tells the level back. A
// builder takes the scene's parts from here and never searches the scene for them.
class PieceContext {
public:
    // `where` names the piece in the error lines ("level03.toml: piece[2] (mine)").
    PieceContext(Engine& engine, SceneObject& level_root, const Road& road, PieceSite site, LevelScene scene = {},
                 std::string where = "a piece")
        : engine(engine), level_root(level_root), road(road), site(site), scene_(scene), where_(std::move(where)) {}

    Engine& engine;
    SceneObject& level_root;
    const Road& road;
    const PieceSite site;

    // The scene's parts, or nullptr; a part a played level lacks is one error line naming the piece.
    SceneObject* driven_bus() const { return need(scene_.driven_bus, "the driven bus"); }
    SceneObject* buses() const { return need(scene_.buses, "the buses"); }
    SceneObject* chase_camera() const { return need(scene_.chase_camera, "the chase camera"); }
    GameplayScript* level_controller() const { return need(scene_.level_controller, "the level controller"); }
    SceneObject* checkpoint_pop_up() const { return need(scene_.checkpoint_pop_up, "the checkpoint pop-up"); }
    CourseClockReadout* course_clock() const { return need(scene_.course_clock, "the course clock"); }

    // The mission piece after this one in the file (built before this one), which this piece shows
    // when its mission is done; null for the level's last mission. Only mission pieces get one.
    SceneObject* next_mission = nullptr;

    // A mission piece sets this to its root: the loader hides it when an earlier mission comes
    // first (and shows it when none does), and hands it to the previous mission as `next_mission`.
    SceneObject* mission_root = nullptr;

    // The level's side roads, in file order (none unless the loader says so).
    const std::vector<SideRoad>& side_roads() const { return side_roads_ ? *side_roads_ : no_side_roads(); }
    void set_side_roads(const std::vector<SideRoad>* side_roads) { side_roads_ = side_roads; }

    // No roadside scenery is planted within `radius_m` of `centre` (level root frame).
    void keep_clear(Vec3 centre, float radius_m) { clearings.push_back({centre, radius_m}); }
    // A line of the level's checklist (see game/level_checklist.h), in the order added. A mission
    // step without `finished_by` is finished by the mission after it showing.
    ChecklistStep& add_checklist_step(std::string text, SceneObject& marker, SceneObject* finished_by = nullptr,
                                      bool names_points_target = false) {
        ChecklistStep& step = checklist.emplace_back();
        step.text = std::move(text);
        step.marker = marker;
        step.finished_by = finished_by;
        step.names_points_target = names_points_target;
        return step;
    }
    // A kind of hazard this piece lays, for the objective dialog's warning; said once per level.
    void warn_of(std::string name, int hits_to_fail = 1) { hazards.push_back({std::move(name), hits_to_fail}); }
    // A step of the autopilot's route, put in order among the road's own steps by `along_m`.
    void add_route_step(float along_m, RouteStep step) { route_steps.push_back({along_m, std::move(step)}); }

    struct Clearing {
        Vec3 centre;
        float radius_m;
    };
    struct PlacedStep {
        float along_m;
        RouteStep step;
    };
    std::vector<Clearing> clearings;
    std::vector<PlacedStep> route_steps;
    std::vector<ChecklistStep> checklist;
    std::vector<LevelHazard> hazards;

private:
    template <class T>
    T* need(T* part, const char* what) const {
        if (!part && scene_.is_played) report_missing(what);
        return part;
    }
    void report_missing(const char* what) const;
    static const std::vector<SideRoad>& no_side_roads() {
        static const std::vector<SideRoad> kNone;
        return kNone;
    }
    const std::vector<SideRoad>* side_roads_ = nullptr;
    LevelScene scene_;
    std::string where_;
};

using PieceBuild = std::function<void(PieceContext&)>;

// What parsing a piece yields.
struct PiecePlan {
    PieceBuild build;
    float footprint_m = 0.0f;  // no other piece's site may lie this close (0: may overlap anything)
    bool is_mission = false;   // takes part in the chain of missions (see PieceContext::next_mission)
};

// Reads and checks the piece's settings; reports every problem through `settings`.
using PieceParser = std::function<PiecePlan(PieceSettings& settings, const PieceSite& site, const Road& road)>;

void register_piece_kind(std::string name, PieceParser parse);
const PieceParser* find_piece_kind(std::string_view name);
std::vector<std::string> piece_kind_names();

#define BUSDRIVE_REGISTER_PIECE_JOIN2(a, b) a##b
#define BUSDRIVE_REGISTER_PIECE_JOIN(a, b) BUSDRIVE_REGISTER_PIECE_JOIN2(a, b)
#define BUSDRIVE_REGISTER_PIECE(Name, Parser)                                                          \
    [[maybe_unused]] static const bool BUSDRIVE_REGISTER_PIECE_JOIN(registered_piece_, __LINE__) = \
        (register_piece_kind(Name, Parser), true)
