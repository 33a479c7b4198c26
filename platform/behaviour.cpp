/*
 * Keeps the table of behaviour kinds by name and uses it to reach their operations, fields and
 * shared values from text. A named call is looked up in the behaviour's kind and then handed to
 * the engine to schedule, while a routine runs here up to its first wait before it is stored to be
 * woken later. Text for a field is checked completely before its setter sees it, and a problem
 * comes back as a message, with an empty string meaning success.
 */
#include "platform/behaviour.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"

namespace {
// The table is a static inside the function, so it is built on first use and can be filled by
// static initialisers elsewhere, whatever order they run in. The transparent std::less<> lets a
// string_view be looked up without making a string.
std::map<std::string, const KindInfo*, std::less<>>& mutable_kind_table() {
    static std::map<std::string, const KindInfo*, std::less<>> table;
    return table;
}
}  // namespace

const Operation* KindInfo::find_operation(std::string_view op_name) const {
    auto found = operations.find(op_name);
    return found == operations.end() ? nullptr : &found->second;
}

const FieldInfo* KindInfo::find_field(std::string_view field_name) const {
    for (const FieldInfo& field : fields)
        if (field.name == field_name) return &field;
    return nullptr;
}

const std::map<std::string, const KindInfo*, std::less<>>& kind_table() { return mutable_kind_table(); }

const KindInfo* find_kind(std::string_view name) {
    auto found = kind_table().find(name);
    return found == kind_table().end() ? nullptr : found->second;
}

// The table holds the address and no copy, so the info must outlive every lookup. A second kind
// with the same name replaces the first.
void add_to_kind_table(const KindInfo& info) { mutable_kind_table()[info.name] = &info; }

void reset_shared_values() {
    for (const auto& [name, kind] : kind_table())
        for (const SharedValue& shared : kind->shared_values) shared.reset();
}

// Gathers one restoring function per shared value now and runs them in the destructor, so the
// values last as long as this object's scope. Kinds added to the table in between are not covered.
KeptSharedValues::KeptSharedValues() {
    for (const auto& [name, kind] : kind_table())
        for (const SharedValue& shared : kind->shared_values) restores_.push_back(shared.keep());
}

KeptSharedValues::~KeptSharedValues() {
    for (const auto& restore : restores_) restore();
}

std::string print_shared(bool value) { return value ? "true" : "false"; }
std::string print_shared(int value) { return std::to_string(value); }
std::string print_shared(float value) { return format_float(value); }
std::string print_shared(const std::string& value) { return value; }
std::string print_shared(const Ref<>& value) {
    const SceneObject* object = value.get();
    return object ? object->name() : "none";
}

Behaviour::~Behaviour() = default;

bool Behaviour::is_active() const {
    return enabled_ && !object().is_destroyed() && object().is_shown();
}

// The operation named for a delayed call, or nullptr after one logged line.
const Operation* Behaviour::operation_for_call(std::string_view op_name) const {
    const Operation* op = kind_->find_operation(op_name);
    if (!op) log_error("delayed call: " + kind_->name + " has no operation \"" + std::string(op_name) + "\"; skipped");
    return op;
}

// An unknown name is logged by operation_for_call and nothing is scheduled.
void Behaviour::invoke(std::string_view op_name, float delay_s) {
    if (const Operation* op = operation_for_call(op_name)) object().engine().schedule(*this, *op, delay_s, 0.0f, false);
}

void Behaviour::invoke_repeating(std::string_view op_name, float delay_s, float interval_s) {
    if (const Operation* op = operation_for_call(op_name))
        object().engine().schedule(*this, *op, delay_s, interval_s, true);
}

void Behaviour::cancel_invoke(std::string_view op_name) { object().engine().cancel(*this, op_name); }
void Behaviour::cancel_all_invokes() { object().engine().cancel(*this, {}); }
bool Behaviour::is_invoking(std::string_view op_name) const { return object().engine().is_scheduled(*this, op_name); }

// The routine runs at once, inside the caller, up to its first wait; one that finishes there is
// never stored. Otherwise its wake-up is worked out from the current clock: at game time 10 s in
// frame 600, a wait of 0.5 s gives wake_at 10.5 and wake_frame 601.
void Behaviour::start(Routine routine) {
    // Resuming a finished coroutine is undefined behaviour, so this test has to come before
    // resume().
    if (routine.is_done()) return;
    Engine& owner_engine = object().engine();
    routine.handle().resume();
    if (routine.is_done()) return;
    auto& promise = routine.handle().promise();
    promise.wake_at = owner_engine.time().game_time + promise.wait_seconds;
    promise.wake_frame = owner_engine.time().frame + 1;
    // The flag keeps this behaviour from being entered in the engine's list again with each
    // further routine.
    if (!listed_for_routines_) owner_engine.routine_owners_.push_back(this);
    listed_for_routines_ = true;
    routines_.push_back(std::move(routine));
}

// A routine may stop its own owner (by hiding it, say); its frame cannot be freed while it runs,
// so the stop then happens as soon as it suspends.
void Behaviour::stop_all_routines() {
    if (resuming_routine_) stop_requested_ = true;
    else routines_.clear();
}

// The behaviour is held as a plain pointer, so the target object is tested before it is followed.
// False means that nothing ran.
bool OpBinding::run() const {
    if (!operation || !target.object()) return false;
    operation->run(*behaviour, argument);
    return true;
}

OpBinding bind_operation(Behaviour& behaviour, std::string_view op_name, int argument) {
    const Operation* op = behaviour.kind().find_operation(op_name);
    if (!op) {
        log_error("binding: " + behaviour.kind().name + " has no operation \"" + std::string(op_name) + "\" (on \"" +
                  behaviour.object().name() + "\")");
        return {};
    }
    return {Ref<>(behaviour.object()), &behaviour, op, argument};
}

namespace {
// Whether the whole text reads as a number of any size (a double, possibly infinite), and whether
// it names a non-finite one ("nan", "inf", "-infinity"), which a number field never holds.
struct WideRead {
    bool is_number = false;
    bool names_non_finite = false;
};
// Copies the text because strtod needs a terminating zero. The end test refuses trailing
// characters, as in "12abc". Both "inf" and "1e999" read as infinity, but only a spelled-out name
// contains an n or i, which tells them apart.
WideRead read_wide(std::string_view text) {
    const std::string held(text);
    char* end = nullptr;
    const double value = std::strtod(held.c_str(), &end);
    const bool is_number = !held.empty() && end == held.c_str() + held.size();
    return {is_number, is_number && !std::isfinite(value) && held.find_first_of("nNiI") != std::string::npos};
}

std::string range_text(const FieldInfo& field) { return format_float(float(field.low)) + " to " + format_float(float(field.high)); }
}  // namespace

// Returns an empty string when the value fits. The wider read only picks the wording after a
// failed parse: "1e39" overflows a float but not a double, so it is too large, "nan" is not
// finite, and "abc" is not a number.
std::string field_value_problem(const FieldInfo& field, std::string_view value) {
    const std::string quoted = "\"" + std::string(value) + "\"";
    double read = 0.0;
    switch (field.type) {
        case FieldType::number: {
            float number = 0.0f;
            if (!field_detail::parse_number(value, number)) {
                const WideRead wide = read_wide(value);
                if (wide.names_non_finite) return quoted + " is not a finite number";
                return quoted + (wide.is_number ? " is too large for a number" : " is not a number");
            }
            read = number;
            break;
        }
        case FieldType::whole_number: {
            int whole = 0;
            if (!field_detail::parse_whole_number(value, whole)) return quoted + " is not a whole number";
            read = whole;
            break;
        }
        case FieldType::flag: {
            bool flag = false;
            return field_detail::parse_flag(value, flag) ? "" : quoted + " is not true or false";
        }
        case FieldType::text: return "";
        default: return "cannot be set by name";
    }
    // Only the two numeric types get this far, and both ends of the range are allowed.
    if (read < field.low || read > field.high) return quoted + " is outside " + range_text(field);
    return "";
}

std::string set_field_by_name(Behaviour& behaviour, std::string_view field_name, std::string_view value) {
    const KindInfo& kind = behaviour.kind();
    const FieldInfo* field = kind.find_field(field_name);
    const std::string label = kind.name + "." + std::string(field_name);
    if (!field) return kind.name + " has no field \"" + std::string(field_name) + "\"";
    if (!field->set) return label + " cannot be set by name";
    if (std::string problem = field_value_problem(*field, value); !problem.empty()) return label + ": " + problem;
    field->set(behaviour, value);
    return "";
}

// One field can add several labels, since its unset function returns a list. Optional fields are
// passed over.
std::vector<std::string> unset_reference_fields(const Behaviour& behaviour) {
    std::vector<std::string> labels;
    const KindInfo& kind = behaviour.kind();
    for (const FieldInfo& field : kind.fields) {
        if (!field.unset || field.optional) continue;
        for (const std::string& entry : field.unset(behaviour)) labels.push_back(kind.name + "." + entry);
    }
    return labels;
}

namespace field_detail {
// Leaves out untouched on failure. Leading spaces are accepted, as strtof skips them, but trailing
// ones are not.
bool parse_number(std::string_view text, float& out) {
    const std::string held(text);
    char* end = nullptr;
    const float value = std::strtof(held.c_str(), &end);
    if (held.empty() || end != held.c_str() + held.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Unlike strtof, from_chars accepts no leading space or plus sign. Use out only when this returns
// true: "12.5" stops at the point and returns false, yet has already stored 12.
bool parse_whole_number(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The match is exact, so "True" and "1" are refused and out keeps its value.
bool parse_flag(std::string_view text, bool& out) {
    if (text != "true" && text != "false") return false;
    out = text == "true";
    return true;
}

std::string print_number(float value) { return format_float(value); }
std::string print_ref(const SceneObject* object) { return object ? "\"" + object->name() + "\"" : "none"; }
std::string print_vec(Vec3 value) {
    return "(" + format_float(value.x) + ", " + format_float(value.y) + ", " + format_float(value.z) + ")";
}
}  // namespace field_detail
