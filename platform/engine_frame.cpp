// The frame itself: the steps listed at the top of platform/engine.h, in that order, and the
// end-of-frame destroys and scene loads.
#include <algorithm>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/input_recorder.h"
#include "platform/settings_store.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace {
// A slow frame owes extra physics steps, and running them all would make the next frame slower
// still. The cap stops that build-up, at the price of game time that physics never simulates.
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

void Engine::step(float unscaled_dt) {
    if (recorder_) recorder_->record_frame(services_, unscaled_dt);
    in_frame_ = true;
    time_.unscaled_dt = unscaled_dt;
    time_.dt = unscaled_dt * time_.time_scale;
    time_.game_time += time_.dt;
    time_.real_time += unscaled_dt;
    ++time_.frame;

    run_posted();
    run_pending_starts();
    run_physics();
    run_callbacks(Callback::frame);
    run_routines();
    run_due_calls();
    run_callbacks(Callback::after_frame);
    end_frame();
    in_frame_ = false;
}

void Engine::run_posted() {
    // The list is moved out before any call runs, so whatever posted_ gains meanwhile waits for
    // the next frame and cannot upset this loop.
    auto calls = std::move(posted_);
    posted_.clear();
    for (auto& call : calls) call();
}

// Step 3. Objects that start together run all their "first" steps before any "second" step; a
// start that shows or makes more objects gets them started in another round of the same frame.
// Then each started behaviour's unset reference fields are reported, one line each.
void Engine::run_pending_starts() {
    bool progressed = true;
    while (progressed) {
        progressed = false;
        std::vector<Behaviour*> batch;
        for (Behaviour* behaviour : pending_start_)
            if (!behaviour->object().is_destroyed() && behaviour->object().is_shown()) batch.push_back(behaviour);
        for (Behaviour* behaviour : batch) {
            if (behaviour->first_done_) continue;
            behaviour->first_done_ = true;
            progressed = true;
            if (behaviour->kind().wants & Callback::scene_start_first) behaviour->on_start_first();
        }
        std::vector<Behaviour*> started;
        for (Behaviour* behaviour : batch) {
            if (behaviour->start_done_ || !behaviour->is_active()) continue;
            behaviour->start_done_ = true;
            progressed = true;
            if (behaviour->kind().wants & Callback::scene_start) behaviour->on_start();
            started.push_back(behaviour);
        }
        // After every start step of the batch, so fields that starting fills in count as set.
        for (Behaviour* behaviour : started)
            for (const std::string& label : unset_reference_fields(*behaviour))
                log_error("scene content: " + label + " is not set");
        std::erase_if(pending_start_, [](Behaviour* behaviour) { return behaviour->start_done_; });
    }
    std::erase_if(unstarted_sounds_, [](const Ref<AudioSource>& ref) {
        AudioSource* sound = ref.get();
        if (!sound || sound->object().is_destroyed()) return true;  // a copy removing itself stays silent
        if (!sound->object().is_shown()) return false;
        if (sound->play_on_start) sound->play();
        return true;
    });
}

// Step 4.
void Engine::run_physics() {
    // Time short of a whole step carries over. If the step were 0.02 s, a 0.05 s frame would run
    // two steps and leave 0.01 s owed.
    physics_owed_s_ += time_.dt;
    int steps = 0;
    std::vector<PhysicsEvent> events;
    // The small tolerance keeps rounding error from putting off a step that is due by a whole
    // frame; the debt may then end a hair below zero.
    while (physics_owed_s_ >= Time::kPhysicsStep - 1e-7 && steps < kMaxPhysicsStepsPerFrame) {
        run_callbacks(Callback::physics_step);
        events.clear();
        physics_->step(Time::kPhysicsStep, events);
        time_.physics_time += Time::kPhysicsStep;
        // Events go out before the next step, so handlers react to the state that caused them.
        for (const auto& event : events) deliver(event);
        physics_owed_s_ -= Time::kPhysicsStep;
        ++steps;
    }
    // Drops the backlog once the cap is reached. With a 0.02 s step, a 0.5 s frame runs 0.16 s,
    // and the 0.34 s left is cut to 0.02 s.
    if (steps == kMaxPhysicsStepsPerFrame) physics_owed_s_ = std::min(physics_owed_s_, double(Time::kPhysicsStep));
}

namespace {
void notify(SceneObject& object, PhysicsEvent::Type type, Collider& other) {
    // Indexing with a fresh size each time keeps the walk valid if a handler adds a component.
    for (size_t i = 0; i < object.components().size(); ++i) {
        auto* behaviour = component_as<Behaviour>(object.components()[i].get());
        if (!behaviour || !behaviour->has_started() || !behaviour->is_active()) continue;
        const uint32_t wanted = type == PhysicsEvent::Type::collision_start ? Callback::collision : Callback::trigger;
        if (!(behaviour->kind().wants & wanted)) continue;
        switch (type) {
            case PhysicsEvent::Type::trigger_enter: behaviour->on_trigger_enter(other); break;
            case PhysicsEvent::Type::trigger_stay: behaviour->on_trigger_stay(other); break;
            case PhysicsEvent::Type::trigger_leave: behaviour->on_trigger_leave(other); break;
            case PhysicsEvent::Type::collision_start: behaviour->on_collision_start(other); break;
        }
    }
}

// A collision is heard by each side on its collider's object and, if different, its body's object.
void notify_collider_side(Collider& side, PhysicsEvent::Type type, Collider& far_side) {
    SceneObject& own = side.object();
    notify(own, type, far_side);
    RigidBody* body = side.attached_body();
    // Without the second test, a collider on its body's own object would report the same hit
    // twice.
    if (body && &body->object() != &own) notify(body->object(), type, far_side);
}
}  // namespace

// A collision is told to both sides, a trigger event only to the side its hearer names. For the
// non-volume side that is the body's object, or the collider's own object when it has no body.
void Engine::deliver(const PhysicsEvent& event) {
    Collider* volume = event.volume.get();
    Collider* other = event.other.get();
    if (!volume || !other) return;
    if (event.type == PhysicsEvent::Type::collision_start) {
        notify_collider_side(*volume, event.type, *other);
        // Handlers on the first side may have removed either collider, so both references are
        // looked up again.
        if (Collider* still_other = event.other.get(); still_other && event.volume.get())
            notify_collider_side(*still_other, event.type, *event.volume.get());
        return;
    }
    if (event.hearer == PhysicsEvent::Hearer::volume_side) {
        notify(volume->object(), event.type, *other);
        return;
    }
    RigidBody* body = other->attached_body();
    notify(body ? body->object() : other->object(), event.type, *volume);
}

// Steps 5 and 8 (and the physics_step callbacks of step 4).
void Engine::run_callbacks(uint32_t callback) {
    auto& list = by_callback_[callback];
    // Behaviours appended during the pass lie beyond this count and wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i];
        if (!behaviour || !behaviour->start_done_ || !behaviour->is_active()) continue;
        if (callback == Callback::frame) behaviour->on_frame();
        else if (callback == Callback::physics_step) behaviour->on_physics_step();
        else behaviour->on_after_frame();
    }
}

// Step 6. Frame waits resume on the next frame even at time scale 0; second waits need game time.
void Engine::run_routines() {
    const size_t owner_count = routine_owners_.size();
    for (size_t i = 0; i < owner_count; ++i) {
        Behaviour* owner = routine_owners_[i];
        if (!owner || owner->object().is_destroyed()) continue;
        if (!owner->object().is_shown()) {
            owner->stop_all_routines();
            continue;
        }
        // A resumed routine may start another and grow the vector, so the size is read afresh. The
        // promise lives in the coroutine's own frame, so the reference to it survives that growth.
        for (size_t r = 0; r < owner->routines_.size(); ++r) {
            Routine::Handle handle = owner->routines_[r].handle();
            auto& promise = handle.promise();
            const bool ready = promise.wait == Routine::promise_type::Wait::frame ? time_.frame >= promise.wake_frame
                                                                                  : time_.game_time >= promise.wake_at;
            if (!ready || handle.done()) continue;
            // Clearing routines_ now would destroy the coroutine that is still running. A stop
            // requested meanwhile is left in stop_requested_ and carried out after resume()
            // returns.
            owner->resuming_routine_ = true;
            handle.resume();
            owner->resuming_routine_ = false;
            if (owner->stop_requested_) {
                owner->stop_requested_ = false;
                owner->routines_.clear();
                break;
            }
            // Both wake marks are set, whichever wait the routine chose. A 2 s wait begun at game
            // time 10 ends at 12; a frame wait begun in frame 100 ends in 101.
            promise.wake_at = time_.game_time + promise.wait_seconds;
            promise.wake_frame = time_.frame + 1;
        }
        std::erase_if(owner->routines_, [](const Routine& routine) { return routine.is_done(); });
    }
    // Pruning waits until the pass is over so the indexes hold. Clearing the flag lets a surviving
    // owner be listed again.
    std::erase_if(routine_owners_, [](Behaviour* owner) {
        if (owner && !owner->routines_.empty()) return false;
        if (owner) owner->listed_for_routines_ = false;
        return true;
    });
}

// Step 7. Only calls scheduled before this step began can run in it, so a call that schedules
// itself again with no delay runs once per frame instead of forever.
void Engine::run_due_calls() {
    const uint64_t sequence_limit = next_sequence_;
    for (;;) {
        // Relies on the calls being ordered by due time: the first one still in the future ends
        // the search. With a limit of 40, a due call numbered 40 is passed over until the next
        // frame.
        auto due = std::find_if(delayed_calls_.begin(), delayed_calls_.end(), [&](const DelayedCall& call) {
            return call.due > time_.game_time || call.sequence < sequence_limit;
        });
        if (due == delayed_calls_.end() || due->due > time_.game_time) return;
        // Copied and erased before it runs, because the operation may add or cancel calls; the
        // search restarts from the beginning for the same reason.
        const DelayedCall call = *due;
        delayed_calls_.erase(due);
        SceneObject* object = resolve(call.object);
        if (!object || object->is_destroyed()) continue;
        if (call.repeating) {
            // Counting from the old due time keeps the rhythm: due at 10.0 with a 0.5 s interval
            // and run at 10.1, it is next due at 10.5. If that has passed as well, the missed
            // repeats are dropped.
            const double next_due = call.due + std::max(call.interval_s, 0.0f);
            // Queued before the operation runs, so the operation can cancel its own repeat.
            delayed_calls_.insert({std::max(next_due, time_.game_time + 1e-9), next_sequence_++, call.object,
                                   call.behaviour, call.op, call.interval_s, true});
        }
        call.op->run(*call.behaviour, 0);
    }
}

// Step 9.
void Engine::end_frame() {
    destroy_marked();
    // Runs before the scene check, so a load that completes here switches scenes in this same
    // frame.
    advance_async_load();
    if (!requested_scene_.empty()) {
        const SceneInfo* info = scene_info(requested_scene_);
        // Cleared before building, so a scene requested during the build is kept for the next
        // frame.
        requested_scene_.clear();
        unload_scene();
        if (info) build_scene(*info);
    }
    services_.clear_keys();
}

// Frees every object marked destroyed, children with their parents. The engine's lists are
// each swept once for all that goes, so unloading a large scene costs what it holds, not its square.
void Engine::destroy_marked() {
    if (!has_destroyed_) return;
    has_destroyed_ = false;
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : roots_)
        if (root->is_destroyed()) doomed.push_back(root);
    for_each_object([&](SceneObject& object) {
        if (object.is_destroyed() && object.parent() && !object.parent()->is_destroyed()) doomed.push_back(&object);
    });
    // A child given to a destroyed parent since goes with it, so it is marked too.
    auto mark_going = [](SceneObject& object) {
        object.destroyed_ = true;
        for (const auto& component : object.components_)
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->routines_.clear();
    };
    for (SceneObject* top : doomed) visit_tree(top, mark_going);
    forget_destroyed_components();
    std::erase_if(roots_, [](const SceneObject* root) { return root->is_destroyed(); });
    for (SceneObject* top : doomed)
        if (top->parent_) std::erase(top->parent_->children_, top);
    for (SceneObject* top : doomed) destroy_now(*top);
}

// Takes the components of destroyed objects out of every list that names them.
void Engine::forget_destroyed_components() {
    const auto is_going = [](const Component* component) { return component && component->object().is_destroyed(); };
    for (auto& [type, list] : listed_) std::erase_if(list, is_going);
    std::erase_if(pending_start_, is_going);
    for (auto& [callback, list] : by_callback_) std::erase_if(list, is_going);
    std::replace_if(routine_owners_.begin(), routine_owners_.end(), is_going, static_cast<Behaviour*>(nullptr));
    std::erase_if(delayed_calls_, [&](const DelayedCall& call) { return is_going(call.behaviour); });
}

// Frees an object already out of its parent's list, and its children, last child first.
void Engine::destroy_now(SceneObject& object) {
    while (!object.children_.empty()) {
        SceneObject* child = object.children_.back();
        object.children_.pop_back();
        destroy_now(*child);
    }
    for (const auto& component : object.components_) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) physics_->remove(*collider);
        else if (auto* body = dynamic_cast<RigidBody*>(component.get())) physics_->remove(*body);
    }
    forget_name(object);
    const uint32_t index = object.id().index;
    slots_[index].object.reset();
    free_slots_.push_back(index);
}

void Engine::unload_scene() {
    store_->flush();  // a scene change is a natural save point for what the store holds back
    for (SceneObject* root : roots_)
        if (!root->is_kept_alive()) root->destroy();
    destroy_marked();
    async_load_.reset();
    services_.driving_controls_up = false;  // the scene that put them up is gone
    services_.level_running = false;
    services_.play_over = false;
    services_.on_foot = false;
    services_.driven_speed_mps = 0.0f;
}

ReplayClock Engine::clock_state() const {
    return {time_.game_time, time_.physics_time, time_.real_time, physics_owed_s_, time_.time_scale, time_.frame};
}

void Engine::restore_clock(const ReplayClock& clock) {
    time_.game_time = clock.game_time_s;
    time_.physics_time = clock.physics_time_s;
    time_.real_time = clock.real_time_s;
    physics_owed_s_ = clock.physics_owed_s;
    time_.time_scale = clock.time_scale;
    time_.frame = clock.frame;
}

void Engine::build_scene(const SceneInfo& info) {
    ++scene_loads_;
    scene_name_ = info.name;
    info.build(*this);
}

void Engine::advance_async_load() {
    if (!async_load_ || async_load_->done_) return;
    AsyncLoad& load = *async_load_;
    // Progress is paced by frames, not by loading work; build_scene does the whole build after
    // activation. It holds at kHeldProgress until allow_activation is set.
    if (load.progress_ < AsyncLoad::kHeldProgress) {
        load.progress_ = std::min(AsyncLoad::kHeldProgress, load.progress_ + AsyncLoad::kProgressPerFrame);
        return;
    }
    if (!load.allow_activation) return;
    const SceneInfo* info = scene_info(load.build_index_);
    load.progress_ = 1.0f;
    load.done_ = true;
    // This may free the load, so nothing touches `load` afterwards.
    async_load_.reset();
    if (info) requested_scene_ = info->name;
}
