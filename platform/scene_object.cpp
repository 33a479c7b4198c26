/*
 * Keeps a tree of objects in which visibility and placement versions are pushed down to
 * descendants at each change, while world placements are worked out only when asked for. A setter
 * changes local data, takes a new stamp and hands it down the subtree; a later read compares its
 * cached version with that stamp and recomputes through the parent if they differ. World-space
 * setters convert through the parent and then use the local ones. Destruction here only sets
 * flags, so marked objects stay linked in the tree.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

SceneObject* resolve_object(const Engine* engine, ObjectId id) {
    // Liveness is asked first, because a reference can outlast its engine and the pointer must not
    // be followed then.
    return Engine::is_alive(engine) ? engine->resolve(id) : nullptr;
}

ComponentTypeId next_component_type_id() {
    // Counting starts at 1, which leaves 0 free to mean a type that is not known.
    static ComponentTypeId last = 0;
    return ++last;
}

// Rows by the type a component was made as, columns by the type asked for: 0 not yet known,
// 1 is one, 2 is not.
bool component_type_is(const Component& component, ComponentTypeId wanted, bool (*check)(const Component&)) {
    static std::vector<std::vector<uint8_t>> known;
    const ComponentTypeId made = component.type_id();
    // Type 0 is shared by all components not yet attached, so an answer kept under it would mix up
    // different types.
    if (made == 0) return check(component);
    if (known.size() <= made) known.resize(made + 1);
    // Taken only after the outer resize, which may move the rows.
    std::vector<uint8_t>& row = known[made];
    if (row.size() <= wanted) row.resize(wanted + 1, 0);
    if (row[wanted] == 0) row[wanted] = check(component) ? 1 : 2;
    return row[wanted] == 1;
}

SceneObject::SceneObject(Engine& engine, ObjectId id, std::string name) : engine_(engine), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_name(std::string name) {
    // The old name must still be in place here, since the engine lists objects by name; the new
    // one is noted only once it is stored.
    engine_.forget_name(*this);
    name_ = std::move(name);
    engine_.note_name(*this);
}

void SceneObject::set_shown(bool shown) {
    if (shown_ == shown) return;
    // Read before the flag is handed down, so hiding something already hidden by a parent does not
    // call on_hidden.
    const bool was_shown_in_scene = is_shown();
    shown_ = shown;
    hand_down_shown();
    if (was_shown_in_scene && !shown) engine_.on_hidden(*this);
}

void SceneObject::hand_down_shown() {
    const bool shown = shown_ && (!parent_ || parent_->shown_in_scene_);
    // An unchanged result means the children already agree with it, so the whole subtree can be
    // skipped.
    if (shown == shown_in_scene_) return;
    shown_in_scene_ = shown;
    for (SceneObject* c : children_) c->hand_down_shown();
}

void SceneObject::join_parent() {
    hand_down_shown();
    // A new object with stamp 0 under a parent at version 7 starts at 7.
    placement_version_ = std::max(placement_stamp_, parent_ ? parent_->placement_version_ : 0);
}

SceneObject* SceneObject::child(size_t index) const {
    if (index < children_.size()) return children_[index];
    log_missing("\"" + name_ + "\" has no child " + std::to_string(index) + " (it has " +
                std::to_string(children_.size()) + ")");
    return nullptr;
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    log_missing("\"" + name_ + "\" has no child named \"" + std::string(name) + "\"");
    return nullptr;
}

bool SceneObject::is_ancestor_of(const SceneObject& other) const {
    // Starts at the parent, so an object is not its own ancestor.
    for (const SceneObject* at = other.parent_; at; at = at->parent_)
        if (at == this) return true;
    return false;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world_placement) {
    // Moving under itself or a descendant would close a loop, and the walks up and down the tree
    // would never end.
    if (parent == parent_ || parent == this || (parent && is_ancestor_of(*parent))) return;
    // World values are read while the old parent is still linked, because they are derived through
    // it.
    const Vec3 world_position = position();
    const Quat world_rotation = rotation();
    const Vec3 world_scale = lossy_scale();
    auto& old_siblings = parent_ ? parent_->children_ : engine_.roots_;
    std::erase(old_siblings, this);
    parent_ = parent;
    (parent_ ? parent_->children_ : engine_.roots_).push_back(this);
    hand_down_shown();
    if (keep_world_placement) {
        const Vec3 parent_scale = parent_ ? parent_->lossy_scale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
        local_.scale = world_scale / parent_scale;
        set_rotation(world_rotation);
        set_position(world_position);
    }
    // Needed even after the setters above: they return early when the local value happens to be
    // equal, and the scale was written directly.
    mark_placement_changed();
}

// Setting a placement to what it already is changes nothing, so caches keyed on the version keep.
void SceneObject::set_local_position(Vec3 position) {
    if (position == local_.position) return;
    local_.position = position;
    mark_placement_changed();
}

// Rotations, and the points turned into and out of the object's frame, are taken by reference: a
// quaternion or vector passed by value arrives split over registers, and storing the parts and
// reading them back whole stalls the processor, on every one of thousands of calls a frame.
void SceneObject::set_local_rotation(const Quat& rotation) {
    const Quat unit = glm::normalize(rotation);
    if (unit == local_.rotation) return;
    local_.rotation = unit;
    mark_placement_changed();
}

void SceneObject::set_local_scale(Vec3 scale) {
    if (scale == local_.scale) return;
    local_.scale = scale;
    mark_placement_changed();
}

const SceneObject::WorldPlacement& SceneObject::world() const {
    const uint64_t version = placement_version();
    if (world_.version == version) return world_;
    if (parent_) {
        const WorldPlacement& up = parent_->world();
        // Scale, then rotate, then shift: local (1,0,0) under an unrotated parent at (10,0,0) with
        // scale 2 lands at (12,0,0).
        world_.position = up.position + up.rotation * (up.scale * local_.position);
        world_.rotation = up.rotation * local_.rotation;
        world_.scale = up.scale * local_.scale;
    } else {
        world_.position = local_.position;
        world_.rotation = local_.rotation;
        world_.scale = local_.scale;
    }
    world_.version = version;
    return world_;
}

Vec3 SceneObject::position() const { return world().position; }

Quat SceneObject::rotation() const { return world().rotation; }

Vec3 SceneObject::lossy_scale() const { return world().scale; }

void SceneObject::set_position(Vec3 world_position) {
    set_local_position(parent_ ? parent_->inverse_transform_point(world_position) : world_position);
}

void SceneObject::set_rotation(const Quat& world_rotation) {
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * world_rotation : world_rotation);
}

Vec3 SceneObject::transform_point(const Vec3& local_point) const {
    const WorldPlacement& placed = world();
    return placed.position + placed.rotation * (placed.scale * local_point);
}

Vec3 SceneObject::inverse_transform_point(const Vec3& world_point) const {
    const WorldPlacement& placed = world();
    const Vec3 scale = placed.scale;
    const Vec3 unrotated = glm::inverse(placed.rotation) * (world_point - placed.position);
    // An axis with zero scale yields 0 instead of dividing: scale (2,0,1) turns (6,5,3) into
    // (3,0,3).
    return {scale.x != 0 ? unrotated.x / scale.x : 0.0f, scale.y != 0 ? unrotated.y / scale.y : 0.0f,
            scale.z != 0 ? unrotated.z / scale.z : 0.0f};
}

glm::mat4 SceneObject::world_matrix() const {
    const uint64_t version = placement_version();
    if (world_matrix_.version == version) return world_matrix_.matrix;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_.position) * glm::mat4_cast(local_.rotation) *
                            glm::scale(glm::mat4(1.0f), local_.scale);
    // Multiplying whole matrices keeps the shear of a rotated child under an unevenly scaled
    // parent, which the separate scale in world() cannot express.
    world_matrix_.matrix = parent_ ? parent_->world_matrix() * local : local;
    world_matrix_.version = version;
    return world_matrix_.matrix;
}

// Every change takes a stamp from one counter, so the newest stamp along the parent chain changes
// whenever this object or any ancestor moves or the chain itself changes.
uint64_t SceneObject::placement_version() const { return placement_version_; }

// A new stamp is the newest of all, so it is the newest along every descendant's chain too.
void SceneObject::mark_placement_changed() {
    placement_stamp_ = ++last_placement_stamp_;
    hand_down_placement_stamp(placement_stamp_);
}

void SceneObject::hand_down_placement_stamp(uint64_t stamp) {
    placement_version_ = stamp;
    for (SceneObject* c : children_) c->hand_down_placement_stamp(stamp);
}

void SceneObject::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    engine_.has_destroyed_ = true;
    for (SceneObject* c : children_) c->destroy();
}

void SceneObject::keep_alive_across_loads() {
    // Only roots are kept, so the object leaves its parent first, holding its world placement.
    if (parent_) set_parent(nullptr);
    kept_alive_ = true;
}

void SceneObject::attach(std::unique_ptr<Component> component, ComponentTypeId type, const KindInfo* kind, bool listed) {
    // Owner and type are filled in before the engine hears of the component, as engine() and type
    // lookups depend on them.
    component->owner_ = this;
    component->type_id_ = type;
    Component& added = *component;
    components_.push_back(std::move(component));
    engine_.on_component_added(added, kind, listed);
}
