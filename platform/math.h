#pragma once
// Vector and rotation maths for the whole game.
// World axes: +X right, +Y up, +Z forward (a left-handed frame). Euler angles are in degrees and
// apply roll about Z first, then pitch about X, then yaw about Y: rotation = yaw * pitch * roll.
#include <cstdint>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Colour = glm::vec4;  // RGBA, each 0..1

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

Quat quat_from_euler_deg(Vec3 euler_deg);
// Angles in 0..360 on each axis, the inverse of quat_from_euler_deg.
Vec3 euler_deg_from_quat(Quat rotation);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat look_rotation(Vec3 forward, Vec3 up = kUp);
// The smallest rotation that turns direction `from` onto direction `to`.
Quat rotation_between(Vec3 from, Vec3 to);
Quat slerp(Quat from, Quat to, float t);
Vec3 lerp(Vec3 from, Vec3 to, float t);  // t kept within 0..1
// Named apart from std::lerp, which the C library headers bring into the global namespace.
float lerp_clamped(float from, float to, float t);  // t kept within 0..1
// Bounces t between 0 and length.
float ping_pong(float t, float length);
bool approximately(float a, float b);
float distance(Vec3 a, Vec3 b);
// Truncation toward zero for a displayed number: values beyond 32 bits saturate and NaN reads 0,
// where a bare cast would be undefined.
int32_t truncate_for_display(float value);
// a + b, held at the int32 limits instead of wrapping (stored money and counters).
int32_t saturating_add(int32_t a, int32_t b);
Vec3 normalised(Vec3 v);  // zero stays zero
