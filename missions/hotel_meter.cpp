/*
 * Small steps on a meter image that the hotel bays combine each frame; an unset meter is tolerated
 * throughout, and only switching it on or off reports it.
 */
#include "missions/hotel_meter.h"

#include "game/field_steps.h"
#include "game/guide_target.h"

void set_meter_on(const Ref<UiImage>& meter, bool on, std::string_view field) {
    if (UiImage* image = meter.get(); check_field(image != nullptr, field)) image->set_enabled(on);
}

// The fill is emptied without a report, as the switch that follows reports an unset meter once.
void reset_meter(const Ref<UiImage>& meter, std::string_view field) {
    if (UiImage* image = meter.get()) image->set_fill_amount(0.0f);
    set_meter_on(meter, false, field);
}

float meter_fill(const Ref<UiImage>& meter) {
    const UiImage* image = meter.get();
    return image ? image->fill_amount() : 0.0f;
}

void grow_meter(const Ref<UiImage>& meter, float dt_s) {
    if (UiImage* image = meter.get()) image->set_fill_amount(image->fill_amount() + dt_s);
}

void grow_meter_within(const Ref<UiImage>& meter, const BayFit& fit, const SceneObject& bay, float dt_s) {
    // Sticking out for a single frame drops a fill of 0.7 to 0, so the time must be spent in one
    // stretch.
    if (fit.holds(bay)) grow_meter(meter, dt_s);
    else if (UiImage* image = meter.get()) image->set_fill_amount(0.0f);
}

void mark_goal_while_filling(SceneObject* goal_holder, const Ref<UiImage>& meter) {
    if (auto* goal = goal_holder ? goal_holder->get<GuideTarget>() : nullptr) goal->arrived = meter_fill(meter) > 0.0f;
}
