#pragma once
// Scene objects: the named, tagged, shown-or-hidden nodes of a scene tree, each with a placement
// and a list of components. The engine owns every object; game code holds them by Ref, which
// turns empty once the object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"

class Engine;
class SceneObject;
class Behaviour;
struct KindInfo;
template <class T>
const KindInfo& kind_of();

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object
    bool operator==(const ObjectId&) const = default;
};

// A small number for each component type, handed out on first use (0 = not known), so component
// lookups compare numbers instead of casting.
using ComponentTypeId = uint32_t;
ComponentTypeId next_component_type_id();
template <class T>
ComponentTypeId component_type_id() {
    static const ComponentTypeId id = next_component_type_id();
    return id;
}

// Something attached to a scene object: engine state (text, audio, collider...) or a behaviour.
class Component {
public:
    virtual ~Component() = default;
    SceneObject& object() const { return *owner_; }
    // The type it was made as, by SceneObject::add.
    ComponentTypeId type_id() const { return type_id_; }
    // The engine its object lives in.
    Engine& engine() const;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    ComponentTypeId type_id_ = 0;
};

// Whether a component made as type `made` is also a `wanted` (a base of it): `check` decides the
// first time for each pair of types and the answer is kept.
bool component_type_is(const Component& component, ComponentTypeId wanted, bool (*check)(const Component&));

// The component as a T, or nullptr when it is not one; the same answer as a dynamic cast.
template <class T>
T* component_as(Component* component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(component);
    } else {
        if (!component) return nullptr;
        const ComponentTypeId wanted = component_type_id<std::remove_const_t<T>>();
        if (component->type_id() == wanted) return static_cast<T*>(component);
        if constexpr (std::is_final_v<T>) {
            if (component->type_id() != 0) return nullptr;
        }
        const bool is_t = component_type_is(*component, wanted, [](const Component& c) {
            return dynamic_cast<const T*>(&c) != nullptr;
        });
        return is_t ? static_cast<T*>(component) : nullptr;
    }
}

// A liveness-checked reference to a scene object, or to the first component of type T on one. It
// knows the engine its object lives in, and turns empty with the object or the engine.
template <class T = SceneObject>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const SceneObject* object);
    Ref(const SceneObject& object) : Ref(&object) {}
    // Refers to this very component, also when its object carries several of type T.
    template <class C>
        requires std::is_base_of_v<Component, C> && (!std::is_same_v<T, SceneObject>)
    Ref(const C* component);

    T* get() const;
    SceneObject* object() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    ObjectId id() const { return id_; }
    // The engine of the object it was made from (null for an empty ref), alive or not.
    Engine* engine() const { return engine_; }
    bool operator==(const Ref& other) const { return id_ == other.id_ && nth_ == other.nth_; }

private:
    Engine* engine_ = nullptr;
    ObjectId id_;
    uint32_t nth_ = 0;  // which component of type T on the object, in order of adding
};

struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

class SceneObject {
public:
    SceneObject(Engine& engine, ObjectId id, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId id() const { return id_; }
    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    // Shown: the object's own flag. Shown in the scene: itself and every parent shown.
    bool is_shown_self() const { return shown_; }
    bool is_shown() const { return shown_in_scene_; }
    void set_shown(bool shown);
    void show() { set_shown(true); }
    void hide() { set_shown(false); }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    // Child lookups log one line naming what was missing and return nullptr.
    SceneObject* child(size_t index) const;
    SceneObject* child(std::string_view name) const;
    // Re-parents (nullptr = scene root), keeping the world placement unless told otherwise.
    void set_parent(SceneObject* parent, bool keep_world_placement = true);
    bool is_ancestor_of(const SceneObject& other) const;

    // Local placement, relative to the parent.
    const Placement& local() const { return local_; }
    void set_local_position(Vec3 position);
    void set_local_rotation(const Quat& rotation);
    void set_local_euler_deg(Vec3 euler_deg) { set_local_rotation(quat_from_euler_deg(euler_deg)); }
    void set_local_scale(Vec3 scale);
    Vec3 local_position() const { return local_.position; }
    Quat local_rotation() const { return local_.rotation; }
    Vec3 local_euler_deg() const { return euler_deg_from_quat(local_.rotation); }
    Vec3 local_scale() const { return local_.scale; }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_deg() const { return euler_deg_from_quat(rotation()); }
    Vec3 lossy_scale() const;
    void set_position(Vec3 world_position);
    void set_rotation(const Quat& world_rotation);
    void set_euler_deg(Vec3 euler_deg) { set_rotation(quat_from_euler_deg(euler_deg)); }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 transform_point(const Vec3& local_point) const;
    Vec3 inverse_transform_point(const Vec3& world_point) const;
    glm::mat4 world_matrix() const;
    // Bumped on every placement change of this object or an ancestor; lets caches notice moves.
    uint64_t placement_version() const;
    // The newest placement version of any object: one that moved later has a larger version.
    static uint64_t latest_placement_version() { return last_placement_stamp_; }

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> get_all() const;
    // The component of type T numbered `nth` (from 0) in order of adding, or nullptr.
    template <class T>
    T* get_nth(uint32_t nth) const;
    // Depth first through this object and its children, shown or not.
    template <class T>
    T* get_in_children() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object, with its children, for destruction at the end of the frame.
    void destroy();
    bool is_destroyed() const { return destroyed_; }
    // A root object that survives scene loads.
    void keep_alive_across_loads();
    bool is_kept_alive() const { return kept_alive_; }

private:
    friend class Engine;
    // The world placement, worked out from the parent's and kept until the placement version moves on.
    struct WorldPlacement {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        uint64_t version = ~0ull;  // ~0 = never worked out
    };
    struct WorldMatrix {
        glm::mat4 matrix{1.0f};
        uint64_t version = ~0ull;
    };
    const WorldPlacement& world() const;
    void attach(std::unique_ptr<Component> component, ComponentTypeId type, const KindInfo* kind, bool listed);
    void mark_placement_changed();
    // Both are worked out when they change and handed down the subtree, so reading either costs
    // nothing however deep the object sits: a scene moves and hides few objects but asks often.
    void hand_down_placement_stamp(uint64_t stamp);
    void hand_down_shown();
    // Takes the parent's standing as it now is, right after the object is created under it.
    void join_parent();

    Engine& engine_;
    ObjectId id_;
    std::string name_;
    size_t name_slot_ = 0;  // where it stands in the engine's list of objects of its name
    std::string tag_;
    bool shown_ = true;
    bool destroyed_ = false;
    bool kept_alive_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Placement local_;
    uint64_t placement_stamp_ = 0;
    uint64_t placement_version_ = 0;  // the newest stamp along the parent chain
    bool shown_in_scene_ = true;      // shown, and so is every ancestor
    inline static uint64_t last_placement_stamp_ = 0;
    mutable WorldPlacement world_;
    mutable WorldMatrix world_matrix_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    constexpr bool listed = requires { T::kListedByEngine; };
    if constexpr (std::is_base_of_v<Behaviour, T>) attach(std::move(component), component_type_id<T>(), &kind_of<T>(), listed);
    else attach(std::move(component), component_type_id<T>(), nullptr, listed);
    return added;
}

template <class T>
T* SceneObject::get() const {
    for (const auto& component : components_)
        if (auto* typed = component_as<T>(component.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_all() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* typed = component_as<T>(component.get())) found.push_back(typed);
    return found;
}

template <class T>
T* SceneObject::get_nth(uint32_t nth) const {
    for (const auto& component : components_)
        if (auto* typed = component_as<T>(component.get()); typed && nth-- == 0) return typed;
    return nullptr;
}

template <class T>
T* SceneObject::get_in_children() const {
    if (T* own = get<T>()) return own;
    for (SceneObject* child : children_)
        if (T* found = child->get_in_children<T>()) return found;
    return nullptr;
}

inline Engine& Component::engine() const { return owner_->engine(); }

// The live object `id` names in `engine`, or nullptr when either is gone.
SceneObject* resolve_object(const Engine* engine, ObjectId id);

template <class T>
Ref<T>::Ref(const SceneObject* object)
    : engine_(object ? &object->engine() : nullptr), id_(object ? object->id() : ObjectId{}) {}

template <class T>
SceneObject* Ref<T>::object() const {
    return id_.generation == 0 ? nullptr : resolve_object(engine_, id_);
}

template <class T>
template <class C>
    requires std::is_base_of_v<Component, C> && (!std::is_same_v<T, SceneObject>)
Ref<T>::Ref(const C* component) : Ref(component ? &component->object() : nullptr) {
    if (!component) return;
    uint32_t nth = 0;
    for (const auto& held : component->object().components()) {
        T* typed = component_as<T>(held.get());
        if (!typed) continue;
        if (static_cast<const Component*>(typed) == static_cast<const Component*>(component)) {
            nth_ = nth;
            return;
        }
        ++nth;
    }
}

template <class T>
T* Ref<T>::get() const {
    SceneObject* found = object();
    if constexpr (std::is_same_v<T, SceneObject>) {
        return found;
    } else {
        return found ? found->get_nth<T>(nth_) : nullptr;
    }
}
