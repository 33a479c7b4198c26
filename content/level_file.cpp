/*
 * Turns the text of a level file into a LevelPlan, or into a list of problems sorted by their
 * place in the text. The text is fetched, its nesting checked and the TOML parsed; read_level then
 * walks the sections, and its helpers fill the plan and the error list of one shared Reader. After
 * most problems a helper records the error and carries on with a usable fallback value, so one
 * pass finds as much as it can. Order matters: distances are measured along the road, so it is
 * read first, and the side roads come next because they count towards the ground that the start
 * and the pieces must stand on.
 */
#include "content/level_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include <toml++/toml.h>

#include "content/level_file_limits.h"
#include "content/level_kit.h"
#include "content/level_route.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr float kStartAlong_m = 8.0f;  // the bus starts this far along the road unless told
// Bounds both distances along the road and the x and z of a point, before the tighter checks
// against the road's length or the ground.
constexpr float kFarthest_m = 100000.0f;
const std::vector<std::string> kSides{"right", "left", "middle"};

struct Theme {
    const char* name;
    Colour ground;
};
constexpr Theme kThemes[] = {
    {"grass", level_colours::kGrass}, {"dry_grass", level_colours::kDryGrass}, {"sand", level_colours::kSand}};

std::vector<std::string> theme_names() {
    std::vector<std::string> names;
    for (const Theme& theme : kThemes) names.emplace_back(theme.name);
    return names;
}

// Rounds to a tenth of a metre for messages: 12.34 becomes 123.4, then 123, then "12.3 m".
std::string metres(float value) { return format_float(std::round(value * 10.0f) / 10.0f) + " m"; }

// Everything one pass over the file needs; the toml tables live as long as it does.
struct Reader {
    std::string file;
    std::vector<LevelFileError> errors;
    LevelPlan plan;

    // Errors are appended in the order they are found; parse_level sorts them at the end, so
    // callers need not care about order.
    void error_at(const toml::source_region& where, std::string path, std::string message) {
        errors.push_back({file, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column),
                          std::move(path), std::move(message)});
    }
};

// A distance along the road from `key`, checked against the road's length.
float read_along(PieceSettings& settings, std::string_view key, float fallback, const Road& road) {
    const float along_m = settings.number(key, fallback, 0.0f, kFarthest_m);
    // Both ways past this line return the road's length, so the caller gets a distance that lies
    // on the road. Only a value written in the file is an error: on a 5 m road an absent at_m with
    // a fallback of 8 quietly becomes 5.
    if (along_m <= road.length_m()) return along_m;
    if (settings.has(key)) settings.error(key, format_float(along_m) + " is beyond the road's end (" + metres(road.length_m()) + ")");
    return road.length_m();
}

// `position = [x, z]`, or nullopt when absent or wrong (the problem is recorded).
std::optional<Vec3> read_point(PieceSettings& settings, std::string_view key) {
    if (!settings.has(key)) return std::nullopt;
    const std::vector<float> pair = settings.numbers(key, -kFarthest_m, kFarthest_m);
    if (pair.size() == 2) return Vec3{pair[0], 0.0f, pair[1]};
    if (!pair.empty()) settings.error(key, "expected a point [x, z] of two numbers");
    return std::nullopt;
}

// Where a piece (or the start) stands: `at_m` along the road on `side`, `offset_m` further out
// from the centre line, facing along the road; or at `position = [x, z]`, facing `heading_deg`.
PieceSite read_site(PieceSettings& settings, const Road& road, const std::string& default_side, bool required) {
    // Conflicting or missing keys are recorded, yet a complete site is still returned, so the
    // caller can go on to check the table's other keys.
    PieceSite site;
    const bool by_position = settings.has("position");
    if (by_position && settings.has("at_m")) settings.error("at_m", "give at_m or position, not both");
    if (!by_position && !settings.has("at_m") && required) settings.error("at_m", "missing (at_m or position)");
    if (by_position) {
        for (const char* key : {"side", "offset_m"})
            if (settings.has(key)) settings.error(key, "goes with at_m, not with position");
        // These keys are not read on this path. Marking them keeps report_unread from complaining
        // again about keys that already have their own error.
        settings.mark_read("side");
        settings.mark_read("offset_m");
        settings.mark_read("at_m");
        // A malformed position falls back to the start of the road, so the steps below have a
        // point to work with.
        site.position = read_point(settings, "position").value_or(road.point_at(0.0f));
        site.along_m = road.along_nearest(site.position);
    } else {
        site.along_m = read_along(settings, "at_m", kStartAlong_m, road);
        const std::string side = settings.text("side", default_side, kSides);
        const float offset_m = settings.number("offset_m", 0.0f, -50.0f, 50.0f);
        // Positive is to the right of the centre line. The offset pushes outwards on either side:
        // 2 on the left gives -(kLaneOffset_m + 2). In the middle it is used as it stands, so 2
        // lies to the right and -2 to the left.
        const float lateral_m = side == "right"  ? Road::kLaneOffset_m + offset_m
                                : side == "left" ? -(Road::kLaneOffset_m + offset_m)
                                                 : offset_m;
        site.position = road.lane_point(site.along_m, lateral_m);
    }
    // The default heading needs along_m, which both branches have set by now; for a position it is
    // the nearest place along the road.
    site.heading_deg = settings.number("heading_deg", road.heading_deg_at(site.along_m), -360.0f, 360.0f);
    return site;
}

void check_on_ground(PieceSettings& settings, const PieceSite& site, const LevelPlan& plan) {
    // The area depends on the side roads as well as the road, so both must be in the plan before
    // anything is checked here. A point exactly on the edge counts as on the ground.
    const GroundArea ground = level_ground_area(plan.road, plan.side_roads);
    const Vec3 p = site.position;
    if (p.x >= ground.low.x && p.x <= ground.high.x && p.z >= ground.low.z && p.z <= ground.high.z) return;
    settings.error(settings.has("position") ? "position" : "at_m",
                   "[" + format_float(p.x) + ", " + format_float(p.z) + "] lies off the ground (x " +
                       format_float(ground.low.x) + " to " + format_float(ground.high.x) + ", z " +
                       format_float(ground.low.z) + " to " + format_float(ground.high.z) + ")");
}

// Leaves plan.road untouched when there are fewer than two points, which is what read_level tests
// before it reads anything that has to be placed.
void read_road(Reader& reader, PieceSettings& root) {
    PieceSettings road = root.table("road");
    if (!road.present()) {
        root.error("road", "missing (a [road] table with points)");
        return;
    }
    if (!road.has("points")) road.error("points", "missing (the road's [x, z] points, at least 2)");
    const std::vector<Vec3> points = road.ground_points("points", 2);
    const float width_m = road.number("width_m", 12.0f, 4.0f, 40.0f);
    reader.plan.cruise_kmh = road.number("cruise_kmh", 35.0f, 5.0f, 90.0f);
    // Comes before the early return, so unknown keys in [road] are reported even when its points
    // are unusable.
    road.report_unread();
    if (points.size() < 2) return;
    // A badly shaped road is still stored: its errors already rule out a plan, and the later
    // sections can be checked against it in the same pass.
    for (const std::string& problem : road_shape_problems(points, width_m)) road.error("points", problem);
    reader.plan.road = Road(points, width_m);
}

void read_theme_and_scenery(Reader& reader, PieceSettings& root) {
    reader.plan.theme = root.required_text("theme", theme_names());
    // A name that matches no theme leaves the plan's ground colour at its default.
    for (const Theme& theme : kThemes)
        if (reader.plan.theme == theme.name) reader.plan.ground = theme.ground;
    PieceSettings scenery = root.table("scenery");
    reader.plan.scenery_density = scenery.number("density", 1.0f, 0.0f, 3.0f);
    // The upper limit of 1000000000 fits in 32 bits, so the cast loses nothing.
    reader.plan.scenery_seed = static_cast<uint32_t>(scenery.integer("seed", 1, 0, 1000000000));
    scenery.report_unread();
}

void read_start(Reader& reader, PieceSettings& root) {
    PieceSettings start = root.table("start");
    // Nothing is required here: without a [start] table the bus stands kStartAlong_m along the
    // road, or at its end if the road is shorter, in the right-hand lane.
    reader.plan.start = read_site(start, reader.plan.road, "right", false);
    if (start.present()) check_on_ground(start, reader.plan.start, reader.plan);
    start.report_unread();
}

// The entries of `[[key]]`, each as its own settings table "key[i]"; anything else is one problem.
std::vector<PieceSettings> array_of_tables(Reader& reader, const toml::table& root, std::string_view key) {
    std::vector<PieceSettings> tables;
    const toml::node* node = root.get(key);
    // An absent key is no problem and simply gives no entries.
    if (!node) return tables;
    const toml::array* list = node->as_array();
    // Inline tables pass too, as in piece = [{...}]. toml++ answers false for an empty array, so
    // piece = [] is reported as an error.
    if (!list || !list->is_array_of_tables()) {
        reader.error_at(node->source(), std::string(key), "expected [[" + std::string(key) + "]] tables");
        return tables;
    }
    // Indices in error paths count from zero: the first [[piece]] is "piece[0]".
    for (size_t i = 0; i < list->size(); ++i)
        tables.emplace_back(list->get(i)->as_table(), reader.file, std::string(key) + "[" + std::to_string(i) + "]",
                            reader.errors);
    return tables;
}

// A side road starts on the road's centre line `at_m` along it and runs through its `points`.
void read_side_roads(Reader& reader, const toml::table& root) {
    const Road& road = reader.plan.road;
    for (PieceSettings& settings : array_of_tables(reader, root, "side_road")) {
        if (!settings.has("at_m")) settings.error("at_m", "missing (where along the road the side road leaves it)");
        if (!settings.has("points")) settings.error("points", "missing (the side road's [x, z] points after the junction)");
        const float junction_m = read_along(settings, "at_m", 0.0f, road);
        std::vector<Vec3> points = settings.ground_points("points", 1);
        const float width_m = settings.number("width_m", road.width_m(), 4.0f, 40.0f);
        settings.report_unread();
        if (points.empty()) continue;
        // The junction becomes the first point, so one point in the file is enough for a road.
        // With a road from [0, 0] to [0, 90], at_m = 40 and points = [[-60, 40]] give a side road
        // from [0, 40] to [-60, 40]. It also shifts the indices in shape problems by one, hence
        // the note added to each message.
        points.insert(points.begin(), road.point_at(junction_m));
        const std::vector<std::string> problems = road_shape_problems(points, width_m);
        for (const std::string& problem : problems) settings.error("points", problem + " (points[0] is the junction)");
        // Unlike the main road, a badly shaped side road is left out of the plan, so it adds
        // nothing to the ground area used by later checks.
        if (problems.empty()) reader.plan.side_roads.push_back({Road(points, width_m), junction_m});
    }
}

// The behaviour classes the piece builds under the level root: what its [piece.fields] may name.
// Found by building it once on its own, in a scratch engine that leaves the game's shared values
// alone, with the lines it logs dropped.
ClassSet classes_built(const LevelPiece& piece, const LevelPlan& plan) {
    ClassSet classes;
    if (!piece.plan.build) return classes;
    // Stays in scope until the function returns, so it covers the build as well as the walk over
    // its objects.
    QuietLog quiet;
    EngineOptions options;
    options.keeps_shared_values = true;
    Engine scratch(std::move(options));
    SceneObject& root = scratch.create("Trial");
    PieceContext ctx(scratch, root, plan.road, piece.site);
    ctx.set_side_roads(&plan.side_roads);
    piece.plan.build(ctx);
    // Walks the tree with an explicit stack instead of recursion. It starts from the root's
    // children, so behaviours on the trial root itself are not counted.
    std::vector<SceneObject*> stack(root.children().begin(), root.children().end());
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        stack.insert(stack.end(), object->children().begin(), object->children().end());
        for (const auto& component : object->components())
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) classes.insert(behaviour->kind().name);
    }
    return classes;
}

std::string known_kinds() {
    std::string known;
    for (const std::string& name : piece_kind_names()) known += (known.empty() ? "" : ", ") + name;
    return known;
}

// Two pieces that both need room may not stand closer than the larger of their footprints. Each
// piece is checked against the earlier pieces that were kept, found in a grid of cells as wide as
// the largest footprint, so a file of many pieces is checked in linear time. A piece that
// overlaps is said once and keeps no room of its own: later pieces are checked against good ones.
void check_overlaps(const std::vector<LevelPiece>& pieces, std::vector<PieceSettings*>& tables) {
    // Starting at 1 keeps the division below valid when no piece has a footprint.
    float cell_m = 1.0f;
    for (const LevelPiece& piece : pieces) cell_m = std::max(cell_m, piece.plan.footprint_m);
    // floor, not a plain cast, keeps cells even across zero: with 10 m cells, x = -3 falls in cell
    // -1, while a cast would put it in cell 0 together with x = 3.
    const auto cell_of = [cell_m](const Vec3& p) {
        return std::pair{static_cast<int64_t>(std::floor(p.x / cell_m)), static_cast<int64_t>(std::floor(p.z / cell_m))};
    };
    // Packs x into the high half and z into the low half. The mask is needed for negative z:
    // without it, the sign bits of z = -1 would spill over into x.
    const auto key = [](int64_t x, int64_t z) {
        return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xffffffffu);
    };
    std::unordered_map<uint64_t, std::vector<size_t>> kept;
    for (size_t j = 0; j < pieces.size(); ++j) {
        const LevelPiece& piece = pieces[j];
        // A piece without a footprint is neither checked nor entered in the grid, so others may
        // stand on it.
        if (piece.plan.footprint_m <= 0.0f) continue;
        const auto [x, z] = cell_of(piece.site.position);
        std::optional<size_t> overlapped;
        // The cell and its eight neighbours are enough, because the distance needed is never more
        // than one cell. With footprints of 6 and 10 the cells are 10 m wide; pieces at x = 9 and
        // x = 12 fall in cells 0 and 1, and the 3 m between them is found to be too close.
        for (int64_t dx = -1; dx <= 1 && !overlapped; ++dx)
            for (int64_t dz = -1; dz <= 1 && !overlapped; ++dz) {
                const auto found = kept.find(key(x + dx, z + dz));
                if (found == kept.end()) continue;
                for (size_t i : found->second) {
                    const float needed_m = std::max(pieces[i].plan.footprint_m, piece.plan.footprint_m);
                    // Strictly less: pieces exactly the needed distance apart are accepted.
                    if (glm::length(pieces[i].site.position - piece.site.position) < needed_m) overlapped = i;
                    if (overlapped) break;
                }
            }
        if (!overlapped) {
            // Only pieces that fit are entered. With footprints of 10 at x = 0, 6 and 12, the
            // second overlaps the first and is not entered, so the third is measured against the
            // first alone and passes.
            kept[key(x, z)].push_back(j);
            continue;
        }
        const LevelPiece& first = pieces[*overlapped];
        PieceSettings& settings = *tables[j];
        settings.error(settings.has("position") ? "position" : "at_m",
                       "overlaps " + tables[*overlapped]->path() + " (" + first.kind + "): " +
                           metres(glm::length(first.site.position - piece.site.position)) + " apart, needs " +
                           metres(std::max(first.plan.footprint_m, piece.plan.footprint_m)));
    }
}

void read_pieces(Reader& reader, const toml::table& root) {
    // Kept in a named vector that does not grow afterwards, because kept_tables holds pointers
    // into it until check_overlaps is done.
    std::vector<PieceSettings> tables = array_of_tables(reader, root, "piece");
    std::vector<PieceSettings*> kept_tables;  // the table of each piece kept in the plan
    const Road& road = reader.plan.road;
    for (PieceSettings& settings : tables) {
        LevelPiece piece;
        piece.kind = settings.required_text("kind");
        const PieceParser* parse = piece.kind.empty() ? nullptr : find_piece_kind(piece.kind);
        // An empty kind gets no "unknown piece kind" message.
        if (!parse && !piece.kind.empty())
            settings.error("kind", "unknown piece kind \"" + piece.kind + "\" (known: " + known_kinds() + ")");
        // Read before giving up on an unknown kind, so mistakes in its placement are reported in
        // the same pass.
        piece.site = read_site(settings, road, "right", true);
        check_on_ground(settings, piece.site, reader.plan);
        if (!parse) continue;  // its other keys belong to a kind nobody knows: not reported one by one
        piece.plan = (*parse)(settings, piece.site, road);
        // Must follow the line above: the trial build runs piece.plan.build. It is passed as a
        // callback, so it costs nothing unless field_settings calls it.
        piece.fields = settings.field_settings("fields", piece.kind, [&] { return classes_built(piece, reader.plan); });
        settings.report_unread();
        // This and the next push belong together; they keep the two lists in step for
        // check_overlaps.
        reader.plan.pieces.push_back(std::move(piece));
        kept_tables.push_back(&settings);
    }
    // Runs after the loop because the grid's cell size depends on the largest footprint of all the
    // kept pieces.
    check_overlaps(reader.plan.pieces, kept_tables);
}

void read_route(Reader& reader, const toml::table& root) {
    const Road& road = reader.plan.road;
    for (PieceSettings& settings : array_of_tables(reader, root, "route")) {
        // Required even when the step gives its own point, since the distance is stored beside the
        // step in the plan.
        if (!settings.has("at_m")) settings.error("at_m", "missing (where along the road the step comes)");
        const float along_m = read_along(settings, "at_m", 0.0f, road);
        RouteStep step;
        // An absent or malformed point falls back to the lane at along_m.
        step.point = read_point(settings, "point").value_or(road.lane_point(along_m));
        // Without its own speed a step takes the road's cruise_kmh, so read_road must have run.
        step.speed_kmh = settings.number("speed_kmh", reader.plan.cruise_kmh, 1.0f, 120.0f);
        step.stop_s = settings.number("stop_s", 0.0f, 0.0f, 600.0f);
        step.press = settings.text("press", "");
        step.press_wait_s = settings.number("press_wait_s", step.press_wait_s, 0.0f, 600.0f);
        settings.report_unread();
        reader.plan.extra_steps.push_back({along_m, std::move(step)});
    }
}

void read_level(Reader& reader, const toml::table& table) {
    PieceSettings root(&table, reader.file, "", reader.errors);
    read_theme_and_scenery(reader, root);
    read_road(reader, root);
    // Without a road nothing can be placed: the road's own problems are the ones to fix first.
    if (reader.plan.road.points().size() >= 2) {
        read_side_roads(reader, table);
        read_start(reader, root);
        read_pieces(reader, table);
        read_route(reader, table);
    }
    // The arrays are read straight from the toml table, and all four sections are skipped when
    // there is no usable road. Marking them here keeps root from reporting them as unread keys.
    root.mark_read("side_road");
    root.mark_read("start");
    root.mark_read("piece");
    root.mark_read("route");
    root.report_unread();
}
}  // namespace

std::vector<std::string> LevelLoad::error_lines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < errors.size() && i < kShownErrors; ++i) lines.push_back(errors[i].text());
    // With 23 errors this gives 20 lines and then "… and 3 more". The list cannot be empty here,
    // so front() is valid.
    if (errors.size() > kShownErrors)
        lines.push_back(escape_controls(errors.front().file) + ": … and " + std::to_string(errors.size() - kShownErrors) +
                        " more");
    return lines;
}

LevelLoad parse_level(std::string_view text, const std::string& file_name) {
    Reader reader;
    reader.file = file_name;
    reader.plan.file = file_name;
    LevelLoad load;
    // Must come before toml::parse, which would otherwise follow the nesting down its own stack.
    // Text that is too deep yields this one error and nothing else is read.
    if (const std::optional<TextPlace> deep = first_too_deep(text, kLevelFileMaxNesting)) {
        load.errors.push_back({file_name, deep->line, deep->column, "syntax",
                               "nested deeper than " + std::to_string(kLevelFileMaxNesting) +
                                   " levels (tables, arrays and dotted keys together)"});
        return load;
    }
    try {
        const toml::table table = toml::parse(text, file_name);
        // Stays inside the try block because the settings point into table, which is gone once the
        // block ends.
        read_level(reader, table);
    } catch (const toml::parse_error& error) {
        // A syntax error stops the parse before any section is read, so it is the only error
        // reported.
        reader.error_at(error.source(), "syntax", std::string(error.description()));
    }
    // Sections are not read in file order and overlaps are found after all the pieces, so the
    // errors need sorting. A stable sort keeps those at the same line and column in the order they
    // were found.
    std::stable_sort(reader.errors.begin(), reader.errors.end(), [](const LevelFileError& a, const LevelFileError& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    load.errors = std::move(reader.errors);
    // Tests load.errors, not reader.errors, which has just been moved from. The plan is shared as
    // const, so its holders cannot change it for one another.
    if (load.errors.empty()) load.plan = std::make_shared<const LevelPlan>(std::move(reader.plan));
    return load;
}

LevelLoad load_level_file(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::string reason;
    const std::optional<std::string> text = read_level_text(path, reason);
    if (!text) {
        LevelLoad load;
        // There is no text to point into, so the place is given as 1:1. The full path appears only
        // in this message; other errors carry just the file's name.
        load.errors.push_back({name, 1, 1, "file", "cannot be read (" + path.string() + ": " + reason + ")"});
        return load;
    }
    return parse_level(*text, name);
}
