// Every generated shape: well-formed, inside the unit cube and filling it, closed where it is a
// solid, and wound outward so back-face culling never eats a visible face.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/window/meshes.h"

namespace {
using Point = std::tuple<long, long, long>;

// Rounds each coordinate to steps of 0.0001, so corners that differ only by float error become the
// same map key; 0.5 turns into 5000.
Point key(Vec3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

bool is_flat(Shape shape) { return shape == Shape::plane || shape == Shape::marking; }

TEST(Meshes, EveryShapeIsWellFormedAndFillsTheUnitCube) {
    for (Shape shape : kAllShapes) {
        const Mesh mesh = make_mesh(shape);
        SCOPED_TRACE(shape_name(shape));
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both of them.
        Vec3 low(1e9f), high(-1e9f);
        for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // Tint works as a switch between fixed colour and the visual's colour, so it is
            // compared exactly, with no tolerance.
            EXPECT_TRUE(v.tint == 0.0f || v.tint == 1.0f);
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // A flat shape has no height to fill, so only its x and z extents are checked.
            if (axis == 1 && is_flat(shape)) continue;
            EXPECT_NEAR(low[axis], -0.5f, 0.02f) << "axis " << axis;
            EXPECT_NEAR(high[axis], 0.5f, 0.02f) << "axis " << axis;
        }
        EXPECT_EQ(mesh.is_closed, !is_flat(shape));
    }
}

// Each directed edge of a closed, consistently wound surface is matched by the same edge run the
// other way on the neighbouring triangle; positions are compared because faces are flat shaded.
TEST(Meshes, SolidsAreClosedAndWoundOutward) {
    for (Shape shape : kAllShapes) {
        const Mesh mesh = make_mesh(shape);
        SCOPED_TRACE(shape_name(shape));
        std::map<std::pair<Point, Point>, int> edges;
        double volume = 0.0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                       c = mesh.vertices[mesh.indices[i + 2]].position;
            // The cross product gives the side the triangle faces by its winding, which must agree
            // with the normal stored at its first corner. A triangle with no area gives 0 and
            // fails as well.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.vertices[mesh.indices[i]].normal), 0.0f);
            // Adds the signed volume of the tetrahedron between the origin and this triangle. Over
            // a closed surface the sum is the enclosed volume, negative if the winding points
            // inward. A unit cube about the origin has 12 triangles of 1/12 each, which makes 1.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
            for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{key(from), key(to)}];
        }
        // An open sheet has border edges with no partner and encloses nothing, so the facing check
        // above is all that applies to it.
        if (!mesh.is_closed) continue;
        EXPECT_GT(volume, 0.0) << "outward winding encloses a positive volume";
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            // The counts must be equal, not just present, because parts that touch can share an
            // edge: two uses each way pass, two one way and one back do not.
            auto reverse = edges.find({edge.second, edge.first});
            if (reverse == edges.end() || reverse->second != count) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

TEST(Meshes, FlatShapesFaceUp) {
    for (Shape shape : {Shape::plane, Shape::marking})
        for (const MeshVertex& v : make_mesh(shape).vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f) << shape_name(shape);
}

TEST(Meshes, CompositeShapesKeepSomeFixedColoursAndTakeTheVisualsColourElsewhere) {
    for (Shape shape : {Shape::wheel, Shape::person, Shape::tree, Shape::road, Shape::sign}) {
        bool tinted = false, fixed = false;
        // The conditional picks which flag to set, so one pass over the vertices finds out whether
        // both kinds occur.
        for (const MeshVertex& v : make_mesh(shape).vertices) (v.tint > 0.5f ? tinted : fixed) = true;
        EXPECT_TRUE(tinted && fixed) << shape_name(shape);
    }
}
}  // namespace
