#include "platform/window/meshes.h"

#include <cmath>
#include <utility>

namespace {

const Vec3 kWhite{1.0f, 1.0f, 1.0f};
const Vec3 kTrunkBrown{0.45f, 0.30f, 0.18f};
const Vec3 kSkin{0.96f, 0.78f, 0.62f};
const Vec3 kTrousers{0.18f, 0.22f, 0.38f};
const Vec3 kHair{0.25f, 0.17f, 0.10f};
const Vec3 kHubGrey{0.78f, 0.80f, 0.84f};
const Vec3 kPoleGrey{0.55f, 0.57f, 0.60f};
const Vec3 kPaint{0.97f, 0.97f, 0.93f};
const Vec3 kKerb{0.66f, 0.66f, 0.64f};

// Builds flat-shaded convex parts. Each part knows a point inside it, so every triangle can be
// turned to face away from that point whatever order its corners were given in.
class MeshBuilder {
public:
    void begin_part(Vec3 inside, Vec3 colour, float tint, glm::mat4 transform = glm::mat4(1.0f)) {
        transform_ = transform;
        inside_ = apply(inside);
        colour_ = colour;
        tint_ = tint;
    }

    void triangle(Vec3 a, Vec3 b, Vec3 c) {
        a = apply(a), b = apply(b), c = apply(c);
        Vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length < 1e-9f) return;  // a ring that closes to a point leaves one side of the quad empty
        normal /= length;
        if (glm::dot(normal, (a + b + c) / 3.0f - inside_) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        for (Vec3 corner : {a, b, c}) {
            mesh_.indices.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
            mesh_.vertices.push_back({corner, normal, colour_, tint_});
        }
    }

    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    void box(Vec3 min, Vec3 max, Vec3 colour, float tint) {
        begin_part((min + max) * 0.5f, colour, tint);
        auto corner = [&](int i) { return Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z); };
        quad(corner(0), corner(1), corner(3), corner(2));  // -z
        quad(corner(4), corner(5), corner(7), corner(6));  // +z
        quad(corner(0), corner(1), corner(5), corner(4));  // -y
        quad(corner(2), corner(3), corner(7), corner(6));  // +y
        quad(corner(0), corner(2), corner(6), corner(4));  // -x
        quad(corner(1), corner(3), corner(7), corner(5));  // +x
    }

    // A surface of revolution about local Y through the profile points (radius, height), listed
    // from the bottom to the top; a profile that starts and ends at radius 0 closes the solid.
    void lathe(const std::vector<Vec2>& profile, int segments, Vec3 colour, float tint,
               glm::mat4 transform = glm::mat4(1.0f)) {
        begin_part({0.0f, (profile.front().y + profile.back().y) * 0.5f, 0.0f}, colour, tint, transform);
        auto at = [&](Vec2 p, int s) {
            const float angle = 2.0f * kPi * float(s % segments) / float(segments);
            return Vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
        };
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int s = 0; s < segments; ++s)
                quad(at(profile[i], s), at(profile[i], s + 1), at(profile[i + 1], s + 1), at(profile[i + 1], s));
    }

    void cylinder(float radius, float y0, float y1, int segments, Vec3 colour, float tint,
                  glm::mat4 transform = glm::mat4(1.0f)) {
        lathe({{0.0f, y0}, {radius, y0}, {radius, y1}, {0.0f, y1}}, segments, colour, tint, transform);
    }

    // A sphere (or, squashed by `y_radius`, an ellipsoid) of `rings` bands.
    void sphere(Vec3 centre, float radius, float y_radius, int rings, int segments, Vec3 colour, float tint) {
        std::vector<Vec2> profile;
        for (int r = 0; r <= rings; ++r) {
            const float angle = -0.5f * kPi + kPi * float(r) / float(rings);
            profile.push_back({r == 0 || r == rings ? 0.0f : radius * std::cos(angle), y_radius * std::sin(angle)});
        }
        lathe(profile, segments, colour, tint, glm::translate(glm::mat4(1.0f), centre));
    }

    void flat_quad(Vec3 colour, float tint) {
        begin_part({0.0f, -1.0f, 0.0f}, colour, tint);
        quad({-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f});
        mesh_.is_closed = false;
    }

    Mesh take() { return std::move(mesh_); }

private:
    Vec3 apply(Vec3 p) const { return Vec3(transform_ * Vec4(p, 1.0f)); }

    Mesh mesh_;
    glm::mat4 transform_{1.0f};
    Vec3 inside_{0.0f};
    Vec3 colour_{1.0f};
    float tint_ = 1.0f;
};

void build_capsule(MeshBuilder& b) {
    // Half-spheres of height 0.25 on a 0.5 tall barrel: a pill of diameter 1, height 1.
    std::vector<Vec2> profile;
    constexpr int kCapRings = 4;
    for (int r = 0; r <= kCapRings; ++r) {
        const float angle = -0.5f * kPi + 0.5f * kPi * float(r) / kCapRings;
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::cos(angle), -0.25f + 0.25f * std::sin(angle)});
    }
    for (int r = 0; r <= kCapRings; ++r) {
        const float angle = 0.5f * kPi * float(r) / kCapRings;
        profile.push_back({r == kCapRings ? 0.0f : 0.5f * std::cos(angle), 0.25f + 0.25f * std::sin(angle)});
    }
    b.lathe(profile, 14, kWhite, 1.0f);
}

void build_wheel(MeshBuilder& b) {
    const glm::mat4 on_side = glm::rotate(glm::mat4(1.0f), -0.5f * kPi, Vec3(0.0f, 0.0f, 1.0f));  // local Y onto X
    b.cylinder(0.5f, -0.4f, 0.4f, 16, kWhite, 1.0f, on_side);
    b.cylinder(0.26f, 0.4f, 0.5f, 10, kHubGrey, 0.0f, on_side);
    b.cylinder(0.26f, -0.5f, -0.4f, 10, kHubGrey, 0.0f, on_side);
}

// Legs, a torso in the Visual's colour, arms and a head, filling the cube: a Visual of size
// (0.6, 1.8, 0.35) is an adult standing on y = -0.9.
void build_person(MeshBuilder& b) {
    b.box({-0.3f, -0.5f, -0.3f}, {-0.04f, -0.05f, 0.3f}, kTrousers, 0.0f);
    b.box({0.04f, -0.5f, -0.3f}, {0.3f, -0.05f, 0.3f}, kTrousers, 0.0f);
    b.box({-0.36f, -0.05f, -0.5f}, {0.36f, 0.33f, 0.5f}, kWhite, 1.0f);
    b.box({-0.5f, -0.02f, -0.25f}, {-0.38f, 0.31f, 0.25f}, kWhite, 1.0f);
    b.box({0.38f, -0.02f, -0.25f}, {0.5f, 0.31f, 0.25f}, kWhite, 1.0f);
    b.sphere({0.0f, 0.425f, 0.0f}, 0.2f, 0.075f, 5, 10, kSkin, 0.0f);
    b.box({-0.17f, 0.46f, -0.18f}, {0.17f, 0.5f, 0.15f}, kHair, 0.0f);
}

void build_tree(MeshBuilder& b) {
    b.cylinder(0.09f, -0.5f, -0.1f, 7, kTrunkBrown, 0.0f);
    b.lathe({{0.0f, -0.25f}, {0.5f, -0.25f}, {0.0f, 0.25f}}, 12, kWhite, 1.0f);
    b.lathe({{0.0f, 0.0f}, {0.38f, 0.0f}, {0.0f, 0.5f}}, 12, kWhite, 1.0f);
}

// Asphalt between kerbs, solid edge lines and a dashed centre line, all running along Z.
void build_road(MeshBuilder& b) {
    b.box({-0.44f, -0.5f, -0.5f}, {0.44f, 0.3f, 0.5f}, kWhite, 1.0f);
    b.box({-0.5f, -0.5f, -0.5f}, {-0.44f, 0.5f, 0.5f}, kKerb, 0.0f);
    b.box({0.44f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kKerb, 0.0f);
    b.box({-0.41f, 0.3f, -0.5f}, {-0.395f, 0.36f, 0.5f}, kPaint, 0.0f);
    b.box({0.395f, 0.3f, -0.5f}, {0.41f, 0.36f, 0.5f}, kPaint, 0.0f);
    constexpr int kDashes = 12;
    for (int i = 0; i < kDashes; ++i) {
        const float z0 = -0.5f + (float(i) + 0.25f) / kDashes;
        b.box({-0.012f, 0.3f, z0}, {0.012f, 0.36f, z0 + 0.5f / kDashes}, kPaint, 0.0f);
    }
}

// A flat board on a post, facing along Z: a Visual of size (1.4, 3, 0.15) is a roadside sign.
void build_sign(MeshBuilder& b) {
    b.box({-0.03f, -0.5f, -0.35f}, {0.03f, 0.1f, 0.35f}, kPoleGrey, 0.0f);
    b.box({-0.5f, 0.1f, -0.4f}, {0.5f, 0.5f, 0.4f}, kWhite, 0.0f);
    b.box({-0.44f, 0.15f, -0.5f}, {0.44f, 0.45f, 0.5f}, kWhite, 1.0f);
}
}  // namespace

Mesh make_mesh(Shape shape) {
    MeshBuilder b;
    switch (shape) {
        case Shape::box: b.box(Vec3(-0.5f), Vec3(0.5f), kWhite, 1.0f); break;
        case Shape::sphere: b.sphere(Vec3(0.0f), 0.5f, 0.5f, 8, 14, kWhite, 1.0f); break;
        case Shape::cylinder: b.cylinder(0.5f, -0.5f, 0.5f, 16, kWhite, 1.0f); break;
        case Shape::capsule: build_capsule(b); break;
        case Shape::cone: b.lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, 14, kWhite, 1.0f); break;
        case Shape::plane:
        case Shape::marking: b.flat_quad(kWhite, 1.0f); break;
        case Shape::wheel: build_wheel(b); break;
        case Shape::person: build_person(b); break;
        case Shape::tree: build_tree(b); break;
        case Shape::road: build_road(b); break;
        case Shape::sign: build_sign(b); break;
    }
    return b.take();
}

const char* shape_name(Shape shape) {
    static constexpr const char* kNames[] = {"box",  "sphere", "cylinder", "capsule", "cone",    "plane",
                                             "wheel", "person", "tree",     "road",    "marking", "sign"};
    return kNames[static_cast<int>(shape)];
}
