/*
 * Position goes on the new object and size on its Visual, so a caller can turn the returned part
 * without touching either.
 */
#include "content/shape_kit.h"

#include "platform/engine.h"

SceneObject& visual_part(Engine& engine, SceneObject& parent, std::string name, Shape shape, Vec3 centre, Vec3 size,
                         Colour colour, Colour emission) {
    SceneObject& part = engine.create(std::move(name), &parent);
    part.set_local_position(centre);
    auto& visual = part.add<Visual>();
    visual.shape = shape;
    visual.size = size;
    visual.colour = colour;
    visual.emission = emission;
    return part;
}
