/*
 * Small builders that create or extend scene objects with a visual or a particle effect and fill
 * in its fields. visual_part makes a child object and passes it to add_visual, which can also be
 * used directly on an existing object.
 */
#include "content/shape_kit.h"

#include "platform/engine.h"

SceneObject& visual_part(Engine& engine, SceneObject& parent, std::string name, Shape shape, Vec3 centre, Vec3 size,
                         Colour colour, Colour emission) {
    SceneObject& part = engine.create(std::move(name), &parent);
    part.set_local_position(centre);
    // The offset is zero because the object already stands at `centre`, so turning the part later
    // spins it about its own middle.
    add_visual(part, shape, size, Vec3(0.0f), colour).emission = emission;
    return part;
}

Visual& add_visual(SceneObject& object, Shape shape, Vec3 size, Vec3 offset, Colour colour) {
    auto& visual = object.add<Visual>();
    visual.shape = shape;
    visual.size = size;
    visual.offset = offset;
    visual.colour = colour;
    return visual;
}

SceneObject& hidden_effect(Engine& engine, SceneObject& parent, std::string name, ParticleEffect::Style style,
                           Colour colour, float radius_m, float duration_s) {
    SceneObject& holder = engine.create(std::move(name), &parent);
    auto& effect = holder.add<ParticleEffect>();
    effect.style = style;
    effect.colour = colour;
    effect.radius_m = radius_m;
    effect.duration_s = duration_s;
    holder.hide();
    return holder;
}
