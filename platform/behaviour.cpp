/*
 * Keeps the name table of behaviour classes and uses it to turn text into calls and field writes.
 * Classes enter the table during static initialisation; later, delayed calls and bindings look an
 * operation up once and hold a pointer to it, so the registered data has to stay in place.
 * Scheduling and routine wake-ups are handed to the engine that owns the behaviour's object, while
 * the routines themselves are owned here. Failed lookups are reported as a log line or a returned
 * message, not thrown.
 */
#include "platform/behaviour.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"

namespace {
// A static inside a function is built on first call. Registrations run from static initialisers in
// many source files, whose relative order is not fixed, so a plain global might not exist yet.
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

// Stores only the address, so info must outlive the table; kind_of passes a static. A second class
// with the same name replaces the first.
void add_to_kind_table(const KindInfo& info) { mutable_kind_table()[info.name] = &info; }

void reset_shared_values() {
    for (const auto& [name, kind] : kind_table())
        for (const SharedValue& shared : kind->shared_values) shared.reset();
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

// Runs the routine to its first suspension and keeps it only if it has more to do. One that
// finishes at once is never stored or listed with the engine.
void Behaviour::start(Routine routine) {
    if (routine.is_done()) return;
    Engine& owner_engine = object().engine();
    routine.handle().resume();
    if (routine.is_done()) return;
    auto& promise = routine.handle().promise();
    // The resume above filled in wait_seconds, so this has to follow it. At game time 12.0 in
    // frame 300, a wait of 0.5 gives a wake time of 12.5 and a wake frame of 301.
    promise.wake_at = owner_engine.time().game_time + promise.wait_seconds;
    promise.wake_frame = owner_engine.time().frame + 1;
    // The flag keeps this behaviour from being listed twice when it starts several routines.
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

bool OpBinding::run() const {
    // The target is tested before behaviour is touched, because that is a raw pointer which
    // dangles once the object is gone.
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
    // The reference to the object travels with the raw behaviour pointer so that run can tell
    // whether the pointer is still usable.
    return {Ref<>(behaviour.object()), &behaviour, op, argument};
}

std::string set_field_by_name(Behaviour& behaviour, std::string_view field_name, std::string_view value) {
    const KindInfo& kind = behaviour.kind();
    const FieldInfo* field = kind.find_field(field_name);
    const std::string label = kind.name + "." + std::string(field_name);
    if (!field) return kind.name + " has no field \"" + std::string(field_name) + "\"";
    if (!field->set) return label + " cannot be set by name";
    if (!field->set(behaviour, value)) {
        // Indexed by the numeric value of the field's type, so the order must match that enum's
        // first three entries. Any later type falls back to "readable".
        static const char* const kWanted[] = {"a number", "a whole number", "true or false"};
        const size_t type = static_cast<size_t>(field->type);
        return label + ": \"" + std::string(value) + "\" is not " + (type < std::size(kWanted) ? kWanted[type] : "readable");
    }
    return "";
}

std::vector<std::string> unset_reference_fields(const Behaviour& behaviour) {
    std::vector<std::string> labels;
    const KindInfo& kind = behaviour.kind();
    for (const FieldInfo& field : kind.fields) {
        if (!field.unset || field.optional) continue;
        // One field can yield several entries, as a list does for its unset elements, and each
        // gets the class name in front.
        for (const std::string& entry : field.unset(behaviour)) labels.push_back(kind.name + "." + entry);
    }
    return labels;
}

namespace field_detail {
// Accepts text only if strtof consumes all of it, so "5x" and "5 " fail, though leading spaces
// pass. The finite check turns away "inf", "nan" and overflow such as "1e999". On failure, out is
// unchanged.
bool parse_number(std::string_view text, float& out) {
    // strtof needs a terminating null, which a string_view does not promise.
    const std::string held(text);
    char* end = nullptr;
    const float value = std::strtof(held.c_str(), &end);
    if (held.empty() || end != held.c_str() + held.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parse_whole_number(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Refuses "12x" because parsing stops before the end, and a number too large for int through
    // the error code. Callers must go by the result, not by out, which already holds 12 in the
    // first case.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Only the exact lower-case words count; "True" or "1" is refused and leaves out as it was.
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
