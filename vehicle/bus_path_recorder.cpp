#include "vehicle/bus_path_recorder.h"

#include "game/field_steps.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BusPathRecorder);

void BusPathRecorder::describe(Kind<BusPathRecorder>& kind) {
    kind.wants(Callback::scene_start_first | Callback::scene_start | Callback::frame);
    kind.field("Cars", &BusPathRecorder::Cars);
}

void BusPathRecorder::on_start_first() { engine().provide<DrivenPath>(*this, *this); }

void BusPathRecorder::on_start() {
    SceneObject* cars = Cars.get();
    if (!check_field(cars && cars->child_count() > 0, field_label(*this, &BusPathRecorder::Cars))) return;
    bus_ = cars->child(static_cast<size_t>(driven_bus_number(engine().store()) - 1));
}

// Samples on a grid of running time; the frame the level ends adds where the bus came to be.
void BusPathRecorder::on_frame() {
    if (has_ended_ || !bus_) return;
    if (!running_.advance(engine())) {
        if (path_.empty()) return;  // not started yet
        has_ended_ = engine().services().play_over;
        if (has_ended_) sample();
        return;
    }
    if (running_.seconds() < next_sample_s_) return;
    sample();
    next_sample_s_ += kSampleStep_s;
}

void BusPathRecorder::sample() {
    const SceneObject* bus = bus_.get();
    if (bus) path_.add({running_.seconds(), bus->position(), bus->rotation()});
}
