#pragma once
// The low-poly meshes behind each Visual shape, generated at start-up. Every shape fits the unit
// cube centred on the origin (-0.5..0.5 on each axis), so a Visual's `size` is its full extents,
// the same convention as colliders. Faces are flat shaded; each triangle winds so that
// cross(b - a, c - a) points out of the solid.
//
// Parts of a shape either take the Visual's colour (tint 1: the box, the tree's crown, a person's
// clothes, a wheel's tyre, the road's asphalt, a sign's face) or keep their own fixed colour
// (tint 0: a trunk, skin, a hub, road paint, a sign's white rim and pole).
//
// Shapes along an axis: cylinder, capsule and cone stand on local Y (the cone's tip up); the wheel
// turns about local X; roads run along local Z; a sign faces -Z/+Z with its pole at the bottom;
// plane and marking are flat quads at y = 0 facing up. Composite shapes fill the whole cube too, so
// a person or a sign is sized by its bounding box.
#include <cstdint>
#include <vector>

#include "platform/components.h"
#include "platform/math.h"

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 colour;   // the part's own colour
    float tint;    // 1: the Visual's colour replaces `colour`; 0: `colour` is kept
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool is_closed = true;  // every part is a closed solid (false for the flat quads)
};

Mesh make_mesh(Shape shape);

inline constexpr Shape kAllShapes[] = {Shape::box,   Shape::sphere, Shape::cylinder, Shape::capsule,
                                       Shape::cone,  Shape::plane,  Shape::wheel,    Shape::person,
                                       Shape::tree,  Shape::road,   Shape::marking,  Shape::sign};
const char* shape_name(Shape shape);
