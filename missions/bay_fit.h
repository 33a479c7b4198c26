#pragma once
// Whether the bus stands within a bay's painted outline. A bay's trigger volume tells that some
// part of the bus touches it; a driver reads the paint, so a bus whose middle is outside the lines,
// or that stands across the bay, is not yet parked.
#include "platform/components.h"
#include "platform/math.h"

struct BayFit {
    // The painted outline: x across the bay, y along the bay object's forward axis, centred on the
    // bay object. Left at zero, the bay has no outline and any touch of its volume counts.
    Vec2 outline_m{0.0f};
    // How far the bus may stand turned from the bay's axis (either way round) and still count.
    float most_off_axis_deg = 60.0f;

    // Remembers the box that entered the bay's volume: where it stands is what must fit.
    void watch(const Collider& box);
    // Seen from above, the middle of the watched box within the outline and the box along the bay.
    bool holds(const SceneObject& bay) const;

private:
    Ref<> box_;
};
