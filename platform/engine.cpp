/*
 * Owns the scene objects and the services around them, and answers lookups by id, name, tag and
 * class. Objects live in reusable slots, and an ObjectId pairs a slot's index with a generation,
 * so an old id stops resolving once its slot is used again. Adding a component files it in the
 * lists and the physics world that serve it later. Scene loads, posted calls and delayed calls are
 * mostly recorded here to be carried out afterwards, so running callbacks do not have the scene
 * taken from under them.
 */
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/settings_store.h"

#include <algorithm>
#include <cstdlib>

#include "platform/components.h"
#include "platform/input_recorder.h"
#include "platform/log.h"

namespace {
// Every engine alive in the process; rarely more than one.
std::vector<const Engine*> g_live_engines;

// Built on the first call, so scenes registered during static initialisation find the list ready
// whichever source file is initialised first.
std::vector<SceneInfo>& mutable_registered_scenes() {
    static std::vector<SceneInfo> scenes;
    return scenes;
}

// Generations count across every engine of the process, so a Ref kept from an earlier engine
// never matches an object of a later one.
uint32_t g_next_generation = 0;

// The callbacks that get a list of behaviours in by_callback_. The start, trigger and collision
// bits are not filed there.
const uint32_t kListedCallbacks[] = {Callback::frame, Callback::physics_step, Callback::after_frame};
}  // namespace

void log_missing(std::string_view what) { log_error("lookup: " + std::string(what) + "; step skipped"); }

void register_scene(std::string name, int build_index, SceneBuilder build) {
    mutable_registered_scenes().push_back({std::move(name), build_index, std::move(build)});
}

const std::vector<SceneInfo>& registered_scenes() { return mutable_registered_scenes(); }

// The store must exist before the settings are loaded from it, and the shared values go back to
// their registered state before any scene can be built.
Engine::Engine(EngineOptions options) {
    g_live_engines.push_back(this);
    if (!options.keeps_shared_values) reset_shared_values();  // the game starts afresh with every engine
    store_ = std::make_unique<SettingsStore>(options.store_path.empty() ? SettingsStore::kInMemory : options.store_path);
    services_.settings.load(*store_);
    ads_ = options.ads ? std::move(options.ads) : std::make_unique<ScriptedAds>();
    ads_->attach(*this);
    physics_ = std::make_unique<PhysicsWorld>();
}

// Colliders and bodies are taken out of the physics world while both sides still exist; only then
// are the objects destroyed, and the physics world after them. The engine leaves the live list
// last, so is_alive still answers true while its objects are being destroyed.
Engine::~Engine() {
    for (auto& slot : slots_) {
        if (!slot.object) continue;
        for (const auto& component : slot.object->components_) {
            if (auto* collider = dynamic_cast<Collider*>(component.get())) physics_->remove(*collider);
            if (auto* body = dynamic_cast<RigidBody*>(component.get())) physics_->remove(*body);
        }
    }
    slots_.clear();
    physics_.reset();
    store_.reset();
    std::erase(g_live_engines, this);
}

ScriptedAds* Engine::scripted_ads() { return dynamic_cast<ScriptedAds*>(ads_.get()); }

// Only compares addresses and never reads through the pointer, so it can be asked about an engine
// that has already been destroyed.
bool Engine::is_alive(const Engine* engine) {
    return engine && std::find(g_live_engines.begin(), g_live_engines.end(), engine) != g_live_engines.end();
}

SceneObject& Engine::create(std::string name, SceneObject* parent) {
    uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    // A new generation for each use of a slot: if slot 3 held generation 17 and is filled again as
    // 41, an id of {3, 17} no longer matches.
    slot.generation = ++g_next_generation;
    slot.object = std::make_unique<SceneObject>(*this, ObjectId{index, slot.generation}, std::move(name));
    // Refers to the object on the heap, which stays put when slots_ grows; a reference to the slot
    // itself would not survive that.
    SceneObject& created = *slot.object;
    note_name(created);
    created.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&created);
    created.join_parent();
    return created;
}

// Returns nullptr for a template without content, so callers check the result before using it.
SceneObject* Engine::instantiate(const Template& from, SceneObject* parent) {
    if (!from) {
        log_error("instantiate: template \"" + from.name + "\" has no content; skipped");
        return nullptr;
    }
    return &from.build(*this, parent);
}

SceneObject* Engine::resolve(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    // An emptied slot that has not been reused may still match the generation, but its object
    // pointer is then null.
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// The object remembers its position in the list for its name, so forget_name can take it out
// without a search.
void Engine::note_name(SceneObject& object) {
    auto& named = by_name_[object.name_];
    object.name_slot_ = named.size();
    named.push_back(&object);
}

// Must run while the object still has the name it was filed under, since that name finds the list.
// The last entry fills the gap: forgetting a in [a, b, c] moves c to position 0 and leaves [c, b].
// These lists are therefore not in scene order. If the object is itself the last entry, it is
// written over itself and then dropped.
void Engine::forget_name(SceneObject& object) {
    const auto found = by_name_.find(object.name_);
    if (found == by_name_.end()) return;
    auto& named = found->second;
    named[object.name_slot_] = named.back();
    named[object.name_slot_]->name_slot_ = object.name_slot_;
    named.pop_back();
    if (named.empty()) by_name_.erase(found);
}

// Mostly one object of a name is shown; only when several are does scene order decide.
SceneObject* Engine::find_by_name_quiet(std::string_view name) const {
    const auto found = by_name_.find(name);
    if (found == by_name_.end()) return nullptr;
    SceneObject* shown = nullptr;
    for (SceneObject* object : found->second) {
        if (!object->is_shown()) continue;
        if (shown) return first_shown([&](const SceneObject& candidate) { return candidate.name() == name; });
        shown = object;
    }
    return shown;
}

// For callers that expect the object to be there: a miss is logged and still returns nullptr.
// find_by_name_quiet does the same search without the log line.
SceneObject* Engine::find_by_name(std::string_view name) const {
    SceneObject* found = find_by_name_quiet(name);
    if (!found) log_missing("no shown object named \"" + std::string(name) + "\"");
    return found;
}

std::vector<SceneObject*> Engine::find_all_by_tag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for_each_object([&](SceneObject& object) {
        if (object.tag() == tag && object.is_shown()) found.push_back(&object);
    });
    return found;
}

// Collects every shown match and returns the first one the walk met.
SceneObject* Engine::find_by_tag(std::string_view tag) const {
    auto all = find_all_by_tag(tag);
    if (all.empty()) {
        log_missing("no shown object tagged \"" + std::string(tag) + "\"");
        return nullptr;
    }
    return all.front();
}

// Compares the class's own registered name, so a behaviour of a derived class registered under
// another name does not match.
Behaviour* Engine::find_first_of_kind(std::string_view kind_name) const {
    Behaviour* found = nullptr;
    for_each_object([&](SceneObject& object) {
        // The walk goes on after a match, so this check keeps the first one from being replaced.
        if (found || !object.is_shown()) return;
        for (const auto& component : object.components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->kind().name == kind_name) {
                found = behaviour;
                return;
            }
    });
    return found;
}

// A pause is a moment the player may walk away: what the store holds back goes to disk now.
void Engine::set_time_scale(float scale) {
    // True only on the step from running to stopped: setting 0 twice flushes once, and a negative
    // scale counts as 0.
    const bool pauses = scale <= 0.0f && time_.time_scale > 0.0f;
    time_.time_scale = std::max(0.0f, scale);
    if (pauses) store_->flush();
}

void Engine::add_scene(std::string name, int build_index, SceneBuilder build) {
    own_scenes_.push_back({std::move(name), build_index, std::move(build)});
}

// The engine's own scenes are searched first, so one added with add_scene hides a registered scene
// of the same name. The pointer leads into a vector and holds only until another scene is added to
// that list.
const SceneInfo* Engine::scene_info(std::string_view name) const {
    for (const auto& scene : own_scenes_)
        if (scene.name == name) return &scene;
    for (const auto& scene : registered_scenes())
        if (scene.name == name) return &scene;
    return nullptr;
}

const SceneInfo* Engine::scene_info(int build_index) const {
    for (const auto& scene : own_scenes_)
        if (scene.build_index == build_index) return &scene;
    for (const auto& scene : registered_scenes())
        if (scene.build_index == build_index) return &scene;
    return nullptr;
}

// Gives -1 when the current scene's name matches no known scene.
int Engine::scene_build_index() const {
    const SceneInfo* info = scene_info(scene_name_);
    return info ? info->build_index : -1;
}

// Only notes the request, so the current scene stays up when this returns; a later request
// replaces one still waiting. An unknown name leaves an earlier request as it was.
void Engine::load_scene(std::string_view name) {
    if (!scene_info(name)) {
        log_error("scene load: no scene named \"" + std::string(name) + "\"; skipped");
        return;
    }
    requested_scene_ = std::string(name);
}

void Engine::reload_scene() { load_scene(scene_name_); }

// The result is never null. For an unknown index the caller gets a load the engine does not keep,
// so it stays unfinished; otherwise the engine holds this one in place of any earlier load.
std::shared_ptr<AsyncLoad> Engine::load_scene_async(int build_index) {
    auto load = std::make_shared<AsyncLoad>();
    load->build_index_ = build_index;
    if (!scene_info(build_index)) {
        log_error("background load: no scene at build index " + std::to_string(build_index) + "; it will not finish");
        return load;
    }
    async_load_ = load;
    return load;
}

void Engine::load_scene_now(std::string_view name) {
    const SceneInfo* info = scene_info(name);
    if (!info) {
        log_error("scene load: no scene named \"" + std::string(name) + "\"; skipped");
        return;
    }
    // Unloading in the middle of a frame would destroy objects whose callbacks may still be
    // running, so the request is left for the end of the frame.
    if (in_frame_) {
        log_error("scene load: \"" + std::string(name) + "\" asked for at once inside a frame; it loads at the end of the frame");
        requested_scene_ = std::string(name);
        return;
    }
    unload_scene();
    build_scene(*info);
}

void Engine::post(std::function<void()> call) { posted_.push_back(std::move(call)); }

bool Engine::press_button(SceneObject& object) {
    auto* button = object.get<UiButton>();
    if (!button || !button->is_visible() || !button->interactable) return false;
    // Set before the bindings run, so a handler that looks at the button sees it as held.
    button->is_held = true;
    // Only presses from outside a frame are recorded; one made by game code during a frame is not.
    if (recorder_ && !in_frame_) recorder_->record_button(object, true);
    const auto bindings = button->on_press;  // a handler may rebuild the button's bindings
    for (const auto& binding : bindings) binding.run();
    return true;
}

// Asks only whether the button is held, not whether it is visible or interactable, so a button
// hidden or switched off during a press can still be let go and run its release bindings.
bool Engine::release_button(SceneObject& object) {
    auto* button = object.get<UiButton>();
    if (!button || !button->is_held) return false;
    button->is_held = false;
    if (recorder_ && !in_frame_) recorder_->record_button(object, false);
    // Copied for the same reason as in press_button: a handler may change the list being walked.
    const auto bindings = button->on_release;
    for (const auto& binding : bindings) binding.run();
    return true;
}

// A behaviour must come with its kind, which is read here without a null check; other components
// do not use it.
void Engine::on_component_added(Component& component, const KindInfo* kind, bool listed) {
    if (listed) listed_[component.type_id()].push_back(&component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        // Set before the behaviour is queued to start, because kind() reads through this pointer.
        behaviour->kind_ = kind;
        pending_start_.push_back(behaviour);
        // A class wanting frame and trigger has the bits 4 | 32 = 36, so of these three callbacks
        // only frame matches and the behaviour joins that one list.
        for (uint32_t callback : kListedCallbacks)
            if (kind->wants & callback) by_callback_[callback].push_back(behaviour);
        return;
    }
    if (auto* sound = dynamic_cast<AudioSource*>(&component)) {
        // Kept as a Ref rather than a plain pointer, so a sound destroyed before its turn can be
        // noticed.
        unstarted_sounds_.push_back(Ref<AudioSource>(sound));
    } else if (auto* collider = dynamic_cast<Collider*>(&component)) {
        physics_->add(*collider);
    } else if (auto* body = dynamic_cast<RigidBody*>(&component)) {
        physics_->add(*body);
    }
}

// Applied through visit_tree starting at the object, so routines on its descendants stop along
// with its own.
void Engine::on_hidden(SceneObject& object) {
    auto stop = [](SceneObject& hidden) {
        for (const auto& component : hidden.components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->stop_all_routines();
    };
    visit_tree(&object, stop);
}

// Due times are in scaled game time: at 10 s a delay of 2 gives 12, and the call does not come
// nearer while the scale is 0. A negative delay counts as 0. The operation is kept by address, so
// it must outlive the call; those in a class's KindInfo do, as kind_of keeps that for the whole
// run. The object's id is stored beside the behaviour pointer, so the object can be looked up
// before the pointer is used.
void Engine::schedule(Behaviour& behaviour, const Operation& op, float delay_s, float interval_s, bool repeating) {
    delayed_calls_.insert({time_.game_time + std::max(0.0f, delay_s), next_sequence_++, behaviour.object().id(),
                           &behaviour, &op, interval_s, repeating});
}

// An empty name matches every operation, which drops all the delayed calls of this behaviour;
// those of other behaviours stay.
void Engine::cancel(const Behaviour& behaviour, std::string_view op_name) {
    std::erase_if(delayed_calls_, [&](const DelayedCall& call) {
        return call.behaviour == &behaviour && (op_name.empty() || call.op->name == op_name);
    });
}

// Matches as cancel does, so an empty name asks whether the behaviour has any call waiting.
bool Engine::is_scheduled(const Behaviour& behaviour, std::string_view op_name) const {
    return std::any_of(delayed_calls_.begin(), delayed_calls_.end(), [&](const DelayedCall& call) {
        return call.behaviour == &behaviour && (op_name.empty() || call.op->name == op_name);
    });
}
