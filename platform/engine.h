#pragma once
// The engine: owns the scene objects, the clock, the delayed calls, the scenes, physics and the
// services, and runs the frame. The frame, in order (each callback's comment names its step):
//
//  1. clock: frame time and game clock advance by the unscaled frame time times the time scale
//  2. posted calls (advert completions) run
//  3. scene start: every behaviour on an object newly shown in the scene runs its "first" step,
//     then all of them their "second" step; repeated while starting objects show new ones.
//     Audio sources set to play on start begin when first shown in the scene.
//  4. physics steps of 0.02 s while the scaled time owes one: physics_step callbacks, the solver,
//     then this step's trigger and contact events handed to behaviours
//  5. per-frame steps
//  6. timed sequences whose wait is over resume
//  7. delayed calls that are due run, in order of (due time, order of scheduling)
//  8. after-frame steps (camera rigs)
//  9. end of frame: destroyed objects go, the background load advances, a requested scene loads
//
// At time scale 0, steps 3, 5 and 8 still run (with frame time 0), and so do sequences waiting
// one frame; no physics step runs, and no wait of seconds or delayed call comes due.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/scene_object.h"
#include "platform/scene_registry.h"
#include "platform/services.h"

class AudioSource;
class Behaviour;
class Collider;
class InputRecorder;
class PhysicsWorld;
class SettingsStore;
struct KindInfo;
struct Operation;
struct PhysicsEvent;
struct ReplayClock;

struct EngineOptions {
    std::string store_path;             // empty: a throw-away store in memory
    std::unique_ptr<AdService> ads;     // empty: a ScriptedAds
    // A scratch engine beside the running game (trying out a level piece) leaves the classes'
    // shared values as the game has them; any other engine starts the game afresh.
    bool keeps_shared_values = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Whether `engine` is alive: refs kept past their engine resolve to nothing.
    static bool is_alive(const Engine* engine);

    // --- objects
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& from, SceneObject* parent = nullptr);
    SceneObject* resolve(ObjectId id) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every live object, depth first in scene order (roots in creation order, children in order).
    template <class Visit>
    void for_each_object(Visit&& visit) const;

    // --- lookups: only objects shown in the scene are found. A miss logs one line naming what
    // was missing and returns nullptr (or an empty list); the *_quiet forms do not log.
    SceneObject* find_by_name(std::string_view name) const;
    SceneObject* find_by_name_quiet(std::string_view name) const;
    SceneObject* find_by_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_by_tag(std::string_view tag) const;
    template <class T>
    T* find_first() const;
    template <class T>
    T* find_first_quiet() const;
    template <class T>
    std::vector<T*> find_all() const;
    Behaviour* find_first_of_kind(std::string_view kind_name) const;
    // Every live component of a type that asks to be listed (it declares
    // `static constexpr bool kListedByEngine = true;`), shown or not, in the order they were added:
    // for lookups that run often, where walking the whole tree would cost more than they do.
    template <class T>
    std::vector<T*> listed() const;

    // --- time
    const Time& time() const { return time_; }
    void set_time_scale(float scale);
    // The clock as a recorded run keeps it, and putting it back before re-running that run: a
    // wait's due time sums the same doubles as when it was recorded.
    ReplayClock clock_state() const;
    void restore_clock(const ReplayClock& clock);

    // --- scenes
    void add_scene(std::string name, int build_index, SceneBuilder build);  // this engine only
    const SceneInfo* scene_info(std::string_view name) const;
    const SceneInfo* scene_info(int build_index) const;
    // Loads at the end of this frame; the calling handler goes on running on the old scene.
    void load_scene(std::string_view name);
    void reload_scene();
    std::shared_ptr<AsyncLoad> load_scene_async(int build_index);
    // Replaces the scene at once; for starting the first scene outside a frame. Asked inside a
    // frame, where it would destroy the objects still running their steps, it is refused with one
    // line and loads at the end of the frame instead.
    void load_scene_now(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    // A scene change is under way: a background load started, or a scene requested for this frame's end.
    bool is_leaving_scene() const { return async_load_ != nullptr || !requested_scene_.empty(); }
    int scene_build_index() const;
    // Counts the scenes built so far, reloads of the same scene included.
    uint64_t scene_loads() const { return scene_loads_; }

    // --- the frame
    void step(float unscaled_dt);

    // --- services
    SettingsStore& store() { return *store_; }
    AdService& ads() { return *ads_; }
    ScriptedAds* scripted_ads();
    PlatformServices& services() { return services_; }
    const PlatformServices& services() const { return services_; }
    PhysicsWorld& physics() { return *physics_; }
    // Runs `call` between frames, on the frame thread, at the start of the next frame.
    void post(std::function<void()> call);
    // The engine's one T, made on first ask and kept until the engine ends: state the game holds
    // across scene loads for as long as this run of the game lasts.
    template <class T>
    T& lasting();

    // --- what the scene offers by type (the level controller, to missions and courses): the
    // latest offer of a type stands while the component making it lives; otherwise nullptr.
    template <class T>
    void provide(T& service, const Component& holder);
    template <class T>
    T* find_service() const;

    // --- buttons (mouse, touch, the runner's press and release)
    bool press_button(SceneObject& object);
    bool release_button(SceneObject& object);

    // --- recording: from now on each frame's input, and each press and release made between
    // frames (not those game code makes during one), go to `recorder`; nullptr stops.
    void set_input_recorder(InputRecorder* recorder) { recorder_ = recorder; }
    InputRecorder* input_recorder() const { return recorder_; }

    // --- delayed calls, used through Behaviour::invoke
    void schedule(Behaviour& behaviour, const Operation& op, float delay_s, float interval_s, bool repeating);
    void cancel(const Behaviour& behaviour, std::string_view op_name);
    bool is_scheduled(const Behaviour& behaviour, std::string_view op_name) const;

private:
    friend class SceneObject;
    friend class Behaviour;
    struct DelayedCall {
        double due;
        uint64_t sequence;
        ObjectId object;
        Behaviour* behaviour;
        const Operation* op;
        float interval_s;
        bool repeating;
        bool operator<(const DelayedCall& other) const {
            return due != other.due ? due < other.due : sequence < other.sequence;
        }
    };
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 0;
    };
    struct Offer {
        Ref<> holder;
        void* service = nullptr;  // a T*, for the T it is filed under
    };

    void on_component_added(Component& component, const KindInfo* kind, bool listed);
    void on_hidden(SceneObject& object);
    void run_posted();
    void run_pending_starts();
    void run_physics();
    void deliver(const PhysicsEvent& event);
    void run_callbacks(uint32_t callback);
    void run_routines();
    void run_due_calls();
    void end_frame();
    void destroy_now(SceneObject& object);
    void destroy_marked();
    void forget_destroyed_components();
    void note_name(SceneObject& object);
    void forget_name(SceneObject& object);
    void unload_scene();
    void build_scene(const SceneInfo& info);
    void advance_async_load();
    template <class Visit>
    static void visit_tree(SceneObject* object, Visit& visit);
    // The first object, depth first in scene order, that `match` takes among those shown in the scene.
    template <class Match>
    SceneObject* first_shown(Match&& match) const;
    template <class Match>
    static SceneObject* first_shown_in(SceneObject& object, Match& match);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    std::vector<SceneObject*> roots_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Every live object by its name, in no order, so a lookup by name need not walk the scene.
    std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>> by_name_;
    std::vector<Behaviour*> pending_start_;
    std::map<uint32_t, std::vector<Behaviour*>> by_callback_;
    std::map<ComponentTypeId, std::vector<Component*>> listed_;  // by the type a component was made as
    std::vector<Behaviour*> routine_owners_;
    std::vector<Ref<AudioSource>> unstarted_sounds_;  // sources not yet shown in the scene
    std::set<DelayedCall> delayed_calls_;
    uint64_t next_sequence_ = 0;
    std::vector<std::function<void()>> posted_;
    std::map<std::type_index, Offer> offers_;
    std::map<std::type_index, std::shared_ptr<void>> lasting_;
    bool has_destroyed_ = false;
    bool in_frame_ = false;  // from the clock step to the end-of-frame scene load

    Time time_;
    double physics_owed_s_ = 0.0;
    std::string scene_name_;
    std::string requested_scene_;
    std::shared_ptr<AsyncLoad> async_load_;
    std::vector<SceneInfo> own_scenes_;
    uint64_t scene_loads_ = 0;
    InputRecorder* recorder_ = nullptr;

    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AdService> ads_;
    PlatformServices services_;
    std::unique_ptr<PhysicsWorld> physics_;
};

template <class T>
void Engine::provide(T& service, const Component& holder) {
    offers_[typeid(T)] = {Ref<>(&holder.object()), &service};
}

template <class T>
T* Engine::find_service() const {
    auto offer = offers_.find(typeid(T));
    if (offer == offers_.end()) return nullptr;
    SceneObject* holder = offer->second.holder.object();
    if (!holder || holder->is_destroyed()) return nullptr;
    return static_cast<T*>(offer->second.service);
}

template <class T>
T& Engine::lasting() {
    std::shared_ptr<void>& held = lasting_[typeid(T)];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
}

template <class Visit>
void Engine::visit_tree(SceneObject* object, Visit& visit) {
    visit(*object);
    for (size_t i = 0; i < object->children().size(); ++i) visit_tree(object->children()[i], visit);
}

template <class Visit>
void Engine::for_each_object(Visit&& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i) visit_tree(roots_[i], visit);
}

template <class Match>
SceneObject* Engine::first_shown_in(SceneObject& object, Match& match) {
    if (!object.is_shown_self()) return nullptr;
    if (match(object)) return &object;
    for (SceneObject* child : object.children())
        if (SceneObject* found = first_shown_in(*child, match)) return found;
    return nullptr;
}

template <class Match>
SceneObject* Engine::first_shown(Match&& match) const {
    for (SceneObject* root : roots_)
        if (SceneObject* found = first_shown_in(*root, match)) return found;
    return nullptr;
}

template <class T>
T* Engine::find_first_quiet() const {
    SceneObject* found = first_shown([](const SceneObject& object) { return object.get<T>() != nullptr; });
    return found ? found->get<T>() : nullptr;
}

void log_missing(std::string_view what);

template <class T>
std::string component_name() {
    if constexpr (requires { T::kKindName; }) return T::kKindName;
    else return typeid(T).name();
}

template <class T>
T* Engine::find_first() const {
    T* found = find_first_quiet<T>();
    if (!found) log_missing("no shown object carries " + component_name<T>());
    return found;
}

template <class T>
std::vector<T*> Engine::listed() const {
    static_assert(T::kListedByEngine && std::is_final_v<T>, "a listed type is final, so its list is all of it");
    std::vector<T*> found;
    if (const auto list = listed_.find(component_type_id<T>()); list != listed_.end())
        for (Component* component : list->second) found.push_back(static_cast<T*>(component));
    return found;
}

template <class T>
std::vector<T*> Engine::find_all() const {
    std::vector<T*> found;
    for_each_object([&](SceneObject& object) {
        if (!object.is_shown()) return;
        for (T* component : object.get_all<T>()) found.push_back(component);
    });
    return found;
}
