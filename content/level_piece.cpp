/*
 * Reads the tables of a parsed level file into checked C++ values and keeps the registry of piece
 * parsers. A typed read looks its key up through `value_of`, which also marks it as read, then
 * checks type and range; a problem goes through `error_at` into an error list that the caller owns
 * and that sub-table readers share. A failed read still returns a usable value, so one pass can
 * gather many problems. `report_unread` compares the table with the marked keys, so it has to run
 * after the reads. The registry is a map from kind name to parser, filled by
 * `register_piece_kind`.
 */
#include "content/level_piece.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include <toml++/toml.h>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace {
// Default stream formatting keeps six significant digits, so a limit given as the float 0.1f,
// which widens to 0.10000000149, still prints as "0.1" in a message. Large values switch to an
// exponent: 1000000 prints as "1e+06".
std::string shortest(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The header passes toml nodes around as `void*`. Each pointer must be cast back to the type it
// was stored from: `table_` holds a `toml::table*`, while `value_of` returns a `toml::node*`.
const toml::node* as_node(const void* node) { return static_cast<const toml::node*>(node); }
const toml::table* as_table(const void* table) { return static_cast<const toml::table*>(table); }

// A static inside the function is created on first use, so pieces can register from static
// initialisers in other source files, whatever order those run in.
std::map<std::string, PieceParser, std::less<>>& piece_kinds() {
    static std::map<std::string, PieceParser, std::less<>> kinds;
    return kinds;
}

std::string join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : ", ") + word;
    return joined;
}
}  // namespace

std::string LevelFileError::text() const {
    // Names and texts from the file are the file's own: a control byte in one never reaches a terminal raw.
    return escape_controls(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + escape_controls(path) +
           ": " + escape_controls(message);
}

// Reached through `PieceContext::need` only for a played level. It just logs: the builder still
// receives nullptr and has to go on without the part.
void PieceContext::report_missing(const char* what) const {
    log_error(where_ + " needs " + what + ", which the scene building the level lacks; built without it");
}

// A null `table` stands for an absent one: optional reads on it return their fallbacks. Only the
// address of `errors` is kept, so the list must outlive this reader and the sub-table readers made
// from it.
PieceSettings::PieceSettings(const void* table, std::string file, std::string path, std::vector<LevelFileError>& errors)
    : table_(table), file_(std::move(file)), path_(std::move(path)), errors_(&errors) {}

// Asking does not count as reading: a key that is only tested here is still reported by
// `report_unread`.
bool PieceSettings::has(std::string_view key) const { return table_ && as_table(table_)->contains(key); }

// The key is marked before its value is checked, so a value of the wrong type gives one error and
// not an "unknown key" as well.
const void* PieceSettings::value_of(std::string_view key) {
    read_.insert(std::string(key));
    return table_ ? as_table(table_)->get(key) : nullptr;
}

// Without a node the position is that of the whole table, since a missing key has none of its own.
// The path joins table and key: "piece[2]" with "at_m" gives "piece[2].at_m". An empty key names
// the table itself, and an empty path leaves the key alone.
void PieceSettings::error_at(const void* node, std::string_view key, std::string message) {
    const toml::source_region& where = node ? as_node(node)->source() : as_table(table_)->source();
    const std::string at = key.empty() ? path_ : path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    errors_->push_back({file_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column), at,
                        std::move(message)});
}

void PieceSettings::error(std::string_view key, std::string message) {
    // Looks the key up directly and not through `value_of`, so reporting a problem does not mark
    // the key as read.
    const void* node = table_ ? as_table(table_)->get(key) : nullptr;
    error_at(node, key, std::move(message));
}

float PieceSettings::number(std::string_view key, float fallback, float low, float high) {
    const toml::node* node = as_node(value_of(key));
    // The fallback is returned unchecked, so a caller may pass one outside `low` to `high` to
    // recognise an absent key.
    if (!node) return fallback;
    if (!node->is_number()) {
        error_at(node, key, "expected a number");
        return fallback;
    }
    // A whole number is accepted too, so 3 and 3.0 read the same.
    const double value = node->is_integer() ? static_cast<double>(node->as_integer()->get()) : node->as_floating_point()->get();
    // TOML allows nan and inf. Both comparisons are false for nan, so without the finite test it
    // would pass as in range.
    if (!std::isfinite(value) || value < low || value > high) {
        error_at(node, key, shortest(value) + " is out of range (" + shortest(low) + " to " + shortest(high) + ")");
        return fallback;
    }
    return static_cast<float>(value);
}

float PieceSettings::required_number(std::string_view key, float low, float high) {
    if (!has(key)) {
        read_.insert(std::string(key));
        error_at(nullptr, key, "missing (a number from " + shortest(low) + " to " + shortest(high) + ")");
        // `low` stands in for the missing value, so the caller goes on with a number inside the
        // range it asked for.
        return low;
    }
    return number(key, low, low, high);
}

int PieceSettings::integer(std::string_view key, int fallback, int low, int high) {
    const toml::node* node = as_node(value_of(key));
    if (!node) return fallback;
    // Stricter than `number`: 3.0 is a floating-point value in TOML and is refused here.
    if (!node->is_integer()) {
        error_at(node, key, "expected a whole number");
        return fallback;
    }
    // The range is checked at 64 bits, before narrowing. Cast first, 4294967297 would typically
    // wrap to 1 and could pass.
    const int64_t value = node->as_integer()->get();
    if (value < low || value > high) {
        error_at(node, key, std::to_string(value) + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
        return fallback;
    }
    return static_cast<int>(value);
}

bool PieceSettings::flag(std::string_view key, bool fallback) {
    const toml::node* node = as_node(value_of(key));
    if (!node) return fallback;
    if (!node->is_boolean()) {
        error_at(node, key, "expected true or false");
        return fallback;
    }
    return node->as_boolean()->get();
}

std::string PieceSettings::text(std::string_view key, std::string fallback, const std::vector<std::string>& allowed) {
    const toml::node* node = as_node(value_of(key));
    if (!node) return fallback;
    if (!node->is_string()) {
        error_at(node, key, "expected a text in quotes");
        return fallback;
    }
    std::string value = node->as_string()->get();
    // The match is exact, including case. Only a value from the file is compared; the fallback is
    // returned as given.
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        error_at(node, key, "\"" + value + "\" is not one of " + join(allowed));
        return fallback;
    }
    return value;
}

std::string PieceSettings::required_text(std::string_view key, const std::vector<std::string>& allowed) {
    if (!has(key)) {
        read_.insert(std::string(key));
        error_at(nullptr, key, allowed.empty() ? "missing" : "missing (one of " + join(allowed) + ")");
        // Missing or rejected, the result is an empty string even when `allowed` does not list
        // one, so the caller must cope with it.
        return {};
    }
    return text(key, {}, allowed);
}

// All or nothing: the first bad entry records one error and discards the points already read, so a
// caller never gets a partial line. An absent key gives an empty list without an error, whatever
// `min_count` says.
std::vector<Vec3> PieceSettings::ground_points(std::string_view key, size_t min_count) {
    const toml::node* node = as_node(value_of(key));
    if (!node) return {};
    const toml::array* list = node->as_array();
    std::vector<Vec3> points;
    if (!list) {
        error_at(node, key, "expected a list of [x, z] points");
        return points;
    }
    for (const toml::node& entry : *list) {
        const toml::array* pair = entry.as_array();
        if (!pair || pair->size() != 2 || !(*pair)[0].is_number() || !(*pair)[1].is_number()) {
            error_at(&entry, key, "expected a point [x, z] of two numbers");
            return {};
        }
        const double x = (*pair)[0].value<double>().value_or(0.0), z = (*pair)[1].value<double>().value_or(0.0);
        if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > 1e5 || std::abs(z) > 1e5) {
            error_at(&entry, key, "point is out of range (each coordinate within 100000 m)");
            return {};
        }
        points.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
    }
    if (points.size() < min_count) {
        error_at(node, key, "needs at least " + std::to_string(min_count) + " points, has " + std::to_string(points.size()));
        return {};
    }
    return points;
}

// Stops at the first bad entry and returns an empty list, as `ground_points` does. A list that is
// empty in the file gives the same result without an error.
std::vector<float> PieceSettings::numbers(std::string_view key, float low, float high) {
    const toml::node* node = as_node(value_of(key));
    if (!node) return {};
    const toml::array* list = node->as_array();
    if (!list) {
        error_at(node, key, "expected a list of numbers");
        return {};
    }
    std::vector<float> values;
    for (const toml::node& entry : *list) {
        const std::optional<double> value = entry.value<double>();
        if (!entry.is_number() || !value || !std::isfinite(*value) || *value < low || *value > high) {
            error_at(&entry, key, "expected numbers from " + shortest(low) + " to " + shortest(high));
            return {};
        }
        values.push_back(static_cast<float>(*value));
    }
    return values;
}

namespace {
// What a value of the file must be for a field of `type`, or nullptr when it fits.
const char* toml_type_problem(FieldType type, const toml::node& value) {
    switch (type) {
        case FieldType::number: return value.is_number() ? nullptr : "expected a number";
        case FieldType::whole_number: return value.is_integer() ? nullptr : "expected a whole number";
        case FieldType::flag: return value.is_boolean() ? nullptr : "expected true or false";
        case FieldType::text: return value.is_string() ? nullptr : "expected a text in quotes";
        // Field types other than these four are refused whatever the value is.
        default: return "cannot be set from a level file";
    }
}

// Gives the value the text form that `field_value_problem` and `FieldSetting` take: true becomes
// "true" and 3 becomes "3". Types that `toml_type_problem` turns down would give an empty text.
std::string value_text(const toml::node& value) {
    if (const auto* text = value.as_string()) return text->get();
    if (const auto* flag = value.as_boolean()) return flag->get() ? "true" : "false";
    if (const auto* whole = value.as_integer()) return std::to_string(whole->get());
    if (const auto* number = value.as_floating_point()) return shortest(number->get());
    return {};
}

std::string listed(const ClassSet& classes) {
    std::string list;
    for (const std::string& name : classes) list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "nothing with fields" : list;
}
}  // namespace

// Each entry passes four checks in turn: class and field exist, the piece builds the class, the
// TOML type fits, and the field takes the value. The first failure records an error and skips that
// entry alone, so the result holds just the entries that passed.
std::vector<FieldSetting> PieceSettings::field_settings(std::string_view key, std::string_view piece_kind,
                                                        const std::function<ClassSet()>& classes_built) {
    std::vector<FieldSetting> settings;
    PieceSettings fields = table(key);
    if (!fields.present()) return settings;
    std::optional<ClassSet> built;
    for (auto&& [name, value] : *as_table(fields.table_)) {
        const std::string full(name.str());
        fields.mark_read(full);
        // The key has to be quoted in the file. Unquoted, Class.field = 1 is TOML for a table
        // "Class" holding "field", so the name seen here is "Class", has no dot and is refused.
        const size_t dot = full.find('.');
        const KindInfo* kind = dot == std::string::npos ? nullptr : find_kind(full.substr(0, dot));
        const FieldInfo* field = kind ? kind->find_field(full.substr(dot + 1)) : nullptr;
        // A problem of the key itself, reported where the key stands.
        const toml::source_region& where = name.source();
        const auto key_error = [&](std::string message) {
            errors_->push_back({file_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column),
                                fields.path_ + "." + full, std::move(message)});
        };
        if (!kind || !field) {
            key_error(!kind ? "expected \"Class.field\" naming a behaviour class" : "no such field of the class");
            continue;
        }
        // Asked at most once per call, and not until an entry names a real class and field; later
        // entries reuse the answer.
        if (!built) built = classes_built();
        if (!built->count(kind->name)) {
            key_error("class not built by this piece: the " + std::string(piece_kind) + " piece builds " + listed(*built));
            continue;
        }
        if (const char* problem = toml_type_problem(field->type, value)) {
            fields.error_at(&value, full, std::string("value rejected: ") + problem);
            continue;
        }
        const std::string text = value_text(value);
        if (const std::string problem = field_value_problem(*field, text); !problem.empty()) {
            fields.error_at(&value, full, "value rejected: " + problem);
            continue;
        }
        const toml::source_position& at = value.source().begin;
        settings.push_back({kind->name, field->name, text, static_cast<int>(at.line), static_cast<int>(at.column)});
    }
    return settings;
}

// An absent key and a value that is no table both give a reader whose `present()` is false; the
// second also records an error. The new reader has its own set of read keys, so `report_unread` on
// the parent does not look inside the sub-table.
PieceSettings PieceSettings::table(std::string_view key) {
    const toml::node* node = as_node(value_of(key));
    const std::string sub_path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!node) return PieceSettings(nullptr, file_, sub_path, *errors_);
    if (!node->is_table()) {
        error_at(node, key, "expected a table");
        return PieceSettings(nullptr, file_, sub_path, *errors_);
    }
    return PieceSettings(node->as_table(), file_, sub_path, *errors_);
}

// Unknown keys are placed at the key itself, whereas errors from typed reads point at the value.
void PieceSettings::report_unread() {
    if (!table_) return;
    for (auto&& [key, value] : *as_table(table_)) {
        if (read_.count(key.str())) continue;
        const toml::source_region& where = key.source();
        const std::string at = path_.empty() ? std::string(key.str()) : path_ + "." + std::string(key.str());
        errors_->push_back({file_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column), at, "unknown key"});
    }
}

void register_piece_kind(std::string name, PieceParser parse) {
    // `emplace` leaves an existing entry alone, so the first parser registered under a name stays
    // in use. `name` is copied, not moved, because the message still needs it.
    if (!piece_kinds().emplace(name, std::move(parse)).second) log_error("level pieces: kind \"" + name + "\" registered twice");
}

// Returns nullptr for an unknown kind. The pointer stays valid while more kinds are registered,
// because a `std::map` does not move its entries.
const PieceParser* find_piece_kind(std::string_view name) {
    const auto found = piece_kinds().find(name);
    return found == piece_kinds().end() ? nullptr : &found->second;
}

// The names come out in the map's sorted order, not in the order of registration.
std::vector<std::string> piece_kind_names() {
    std::vector<std::string> names;
    for (const auto& [name, parser] : piece_kinds()) names.push_back(name);
    return names;
}
