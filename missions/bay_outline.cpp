/*
 * Colours a bay's painted lines from a count of the watched colliders inside its trigger volume.
 * Start, enter and leave each settle the count first and repaint afterwards, because the colour is
 * chosen from the count.
 */
#include "missions/bay_outline.h"

#include <vector>

#include "game/field_steps.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BayOutline);

void BayOutline::describe(Kind<BayOutline>& kind) {
    kind.wants(Callback::scene_start | Callback::trigger);
    kind.field("Lines", &BayOutline::Lines);
    kind.field("WatchedTag", &BayOutline::WatchedTag);
}

void BayOutline::on_start() {
    inside_ = 0;
    paint();
}

void BayOutline::on_trigger_enter(Collider& other) {
    if (other.object().tag() != WatchedTag) return;
    ++inside_;
    paint();
}

void BayOutline::on_trigger_leave(Collider& other) {
    // A leave at zero is dropped: a count of -1 would let the next enter bring it only to 0, and
    // the bus would read as outside.
    if (other.object().tag() != WatchedTag || inside_ == 0) return;
    --inside_;
    paint();
}

void BayOutline::paint() {
    SceneObject* lines = Lines.get();
    if (!check_field(lines != nullptr, field_label(*this, &BayOutline::Lines))) return;
    const Colour colour = is_bus_inside() ? InsideColour : OutsideColour;
    // An explicit stack walks `Lines` itself and its descendants at any depth.
    std::vector<SceneObject*> stack{lines};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        for (SceneObject* child : object->children()) stack.push_back(child);
        if (Visual* visual = object->get<Visual>()) visual->colour = colour;
    }
}
