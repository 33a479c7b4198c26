#pragma once
// Behaviours: the game's classes attached to scene objects. Each class describes itself once in a
// Kind: which engine callbacks it wants (only those cost it anything per frame), its public
// operations by name (no argument or one int), its public fields by name and its class-level
// shared values for printing. The same operation table serves delayed calls, button bindings and
// the headless runner; the field table serves the runner, level files and the scene-start check.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

class Behaviour;
class Collider;

// The engine callbacks a class wants, as bits to combine with |: Callback::frame | Callback::trigger.
struct Callback {
    static constexpr uint32_t none = 0;
    static constexpr uint32_t scene_start_first = 1u << 0;  // once, when the object is first shown in the scene
    static constexpr uint32_t scene_start = 1u << 1;  // once, after every "first" step of the objects starting together
    static constexpr uint32_t frame = 1u << 2;         // every frame
    static constexpr uint32_t physics_step = 1u << 3;  // every fixed physics step, before the solver
    static constexpr uint32_t after_frame = 1u << 4;   // every frame, after all per-frame steps (camera rigs)
    static constexpr uint32_t trigger = 1u << 5;       // trigger enter, stay and leave
    static constexpr uint32_t collision = 1u << 6;     // collision start
};

struct Operation {
    std::string name;
    bool takes_int = false;
    std::function<void(Behaviour&, int)> run;
};

struct SharedValue {
    std::string name;
    std::function<std::string()> print;
    std::function<void()> reset;  // back to the value it held when registered
    std::function<std::function<void()>()> keep;  // what puts back the value it holds now
};

// Everything the engine knows about one behaviour class.
struct KindInfo {
    std::string name;
    uint32_t wants = Callback::none;
    std::map<std::string, Operation, std::less<>> operations;
    std::vector<FieldInfo> fields;  // in order of registering
    std::vector<SharedValue> shared_values;

    const Operation* find_operation(std::string_view op_name) const;
    const FieldInfo* find_field(std::string_view field_name) const;
};

std::string print_shared(bool value);
std::string print_shared(int value);
std::string print_shared(float value);
std::string print_shared(const Ref<>& value);
std::string print_shared(const std::string& value);

template <class T>
class Kind {
public:
    explicit Kind(KindInfo& info) : info_(info) {}
    void wants(uint32_t callbacks) { info_.wants |= callbacks; }
    void op(std::string name, void (T::*method)()) {
        info_.operations[name] = {name, false, [method](Behaviour& b, int) { (static_cast<T&>(b).*method)(); }};
    }
    void op(std::string name, void (T::*method)(int)) {
        info_.operations[name] = {name, true, [method](Behaviour& b, int arg) { (static_cast<T&>(b).*method)(arg); }};
    }
    // A public field by name; `C` is T or a base class of T that declares the member.
    template <class C, class V>
        requires std::is_base_of_v<C, T>
    FieldInfo& field(std::string name, V C::*member) {
        info_.fields.push_back(make_field<C>(std::move(name), member));
        return info_.fields.back();
    }
    // A class-level value, printed by name and reset to its value at registering (program
    // start) whenever an engine is made.
    template <class V>
    void shared(std::string name, V* value) {
        info_.shared_values.push_back(
            {std::move(name), [value] { return print_shared(*value); }, [value, initial = *value] { *value = initial; },
             [value] { return std::function<void()>([value, kept = *value] { *value = kept; }); }});
    }

private:
    KindInfo& info_;
};

// Every registered behaviour class by name.
const std::map<std::string, const KindInfo*, std::less<>>& kind_table();
const KindInfo* find_kind(std::string_view name);
void add_to_kind_table(const KindInfo& info);
// Every registered class's shared values back to their registered values (a new engine: the game's start).
void reset_shared_values();

// Every registered class's shared values as they are now, put back when it goes: a second engine
// run beside the game for a while (watching a replay) leaves the game's values as they were.
class KeptSharedValues {
public:
    KeptSharedValues();
    ~KeptSharedValues();
    KeptSharedValues(const KeptSharedValues&) = delete;
    KeptSharedValues& operator=(const KeptSharedValues&) = delete;

private:
    std::vector<std::function<void()>> restores_;
};

// The class's Kind, described on first use and entered into the kind table.
template <class T>
const KindInfo& kind_of() {
    static const KindInfo& info = [] () -> const KindInfo& {
        static KindInfo built;
        built.name = T::kKindName;
        Kind<T> kind(built);
        T::describe(kind);
        add_to_kind_table(built);
        return built;
    }();
    return info;
}

// "Class.field" for the field `member` of `self`, as its class registered it ("Class.?" if never).
template <class C, class V>
std::string field_label(const Behaviour& self, V C::*member);

// Put once in a behaviour's .cpp so the class is in the kind table from program start.
#define BUSDRIVE_REGISTER_BEHAVIOUR(Class) \
    [[maybe_unused]] static const bool registered_##Class = (kind_of<Class>(), true)

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // scene_start_first, scene_start, frame, physics_step and after_frame steps.
    virtual void on_start_first() {}
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_physics_step() {}
    virtual void on_after_frame() {}
    // `other` is the collider on the far side of the pair.
    virtual void on_trigger_enter(Collider& other) { (void)other; }
    virtual void on_trigger_stay(Collider& other) { (void)other; }
    virtual void on_trigger_leave(Collider& other) { (void)other; }
    virtual void on_collision_start(Collider& other) { (void)other; }

    const KindInfo& kind() const { return *kind_; }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // Enabled and on an object shown in the scene.
    bool is_active() const;
    // Its scene-start steps have run; no other callback reaches it before.
    bool has_started() const { return start_done_; }

    // Runs the named operation of this behaviour after `delay_s` seconds of game time, or every
    // `interval_s` seconds after that when repeating. An unknown name logs a line and is skipped.
    void invoke(std::string_view op_name, float delay_s);
    void invoke_repeating(std::string_view op_name, float delay_s, float interval_s);
    void cancel_invoke(std::string_view op_name);
    void cancel_all_invokes();
    bool is_invoking(std::string_view op_name) const;

    // Starts a timed sequence; its first step runs before this returns.
    void start(Routine routine);
    void stop_all_routines();

private:
    friend class Engine;
    const Operation* operation_for_call(std::string_view op_name) const;

    const KindInfo* kind_ = nullptr;
    bool enabled_ = true;
    bool first_done_ = false;
    bool start_done_ = false;
    bool listed_for_routines_ = false;
    bool resuming_routine_ = false;
    bool stop_requested_ = false;
    std::vector<Routine> routines_;
};

// A button binding or any other call by name, checked against the class table when it is made.
struct OpBinding {
    Ref<> target;
    Behaviour* behaviour = nullptr;  // valid while `target` is alive
    const Operation* operation = nullptr;
    int argument = 0;

    bool is_bound() const { return operation != nullptr; }
    // Runs the operation if its object is still alive; returns false when it could not.
    bool run() const;
};

template <class C, class V>
std::string field_label(const Behaviour& self, V C::*member) {
    for (const FieldInfo& field : self.kind().fields)
        if (const auto* held = std::any_cast<V C::*>(&field.member); held && *held == member)
            return self.kind().name + "." + field.name;
    return self.kind().name + ".?";
}

// Binds `op_name` of `behaviour`; an unknown name logs one line and leaves the binding empty.
OpBinding bind_operation(Behaviour& behaviour, std::string_view op_name, int argument = 0);

// Sets a number, whole-number, flag or text field by its registered name from text (flags read
// true/false). Returns what was wrong ("" when set): an unknown name, a field that cannot be set
// by name, or a value that does not read as the field's type.
std::string set_field_by_name(Behaviour& behaviour, std::string_view field_name, std::string_view value);
// The labels ("Class.field", "Class.list[2]") of the behaviour's reference fields left unset,
// except those that may stay unset.
std::vector<std::string> unset_reference_fields(const Behaviour& behaviour);
