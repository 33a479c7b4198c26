#pragma once
// The fill meter of the hotel's two bays: a UI image whose component is switched on while the bus
// stands in the bay and whose fill grows by the frame time, so it is full after one second of
// game time. The hotel bays differ from the passenger bays here: they switch the image component,
// never its object.
#include <string_view>

#include "missions/bay_fit.h"
#include "platform/components.h"

// Switches the meter's image component on or off; an unset meter logs one line naming `field`.
void set_meter_on(const Ref<UiImage>& meter, bool on, std::string_view field);
// Empties the meter and switches it off.
void reset_meter(const Ref<UiImage>& meter, std::string_view field);
// The meter's fill, or 0 for an unset meter.
float meter_fill(const Ref<UiImage>& meter);
// Adds `dt_s` to the fill (kept within 0..1 by the image).
void grow_meter(const Ref<UiImage>& meter, float dt_s);
// Adds `dt_s` to the fill while the bus stands within `bay`'s outline, and empties it while the
// bus sticks out, so the meter only ever shows time spent parked.
void grow_meter_within(const Ref<UiImage>& meter, const BayFit& fit, const SceneObject& bay, float dt_s);
// The bay's guide goal (a GuideTarget on `goal_holder`) counts as reached while the meter fills,
// that is while the bus stands within the lines: the hint then says to wait for the meter, not
// which way the box lies.
void mark_goal_while_filling(SceneObject* goal_holder, const Ref<UiImage>& meter);
