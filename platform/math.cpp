/*
 * Converts between Euler degrees, quaternions and directions, and supplies blends and number
 * helpers that settle their edge cases. Both Euler conversions share the YXZ order and must change
 * together, or one no longer undoes the other.
 */
#include "platform/math.h"

#include <cmath>
#include <limits>
#include <glm/gtx/euler_angles.hpp>

namespace {
float wrap_degrees(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and needs a full turn added to give 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Rounding noise just under a full turn reads as 0, not 359.99997.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

Quat quat_from_euler_deg(Vec3 euler_deg) {
    const Vec3 r = glm::radians(euler_deg);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

Vec3 euler_deg_from_quat(Quat rotation) {
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
    return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)), wrap_degrees(glm::degrees(roll))};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    forward = glm::normalize(forward);
    // With forward and up nearly parallel the cross product below would vanish, so another axis
    // stands in.
    if (std::fabs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = std::fabs(forward.y) < 0.9f ? kUp : kForward;
    // The operand order matters: up cross forward gives +X for the default axes, and swapping them
    // would flip it.
    const Vec3 right = glm::normalize(glm::cross(up, forward));
    const Vec3 true_up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, true_up, forward)));
}

Quat rotation_between(Vec3 from, Vec3 to) { return glm::rotation(normalised(from), normalised(to)); }
Quat slerp(Quat from, Quat to, float t) { return glm::slerp(from, to, glm::clamp(t, 0.0f, 1.0f)); }
Vec3 lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * glm::clamp(t, 0.0f, 1.0f); }
float lerp_clamped(float from, float to, float t) { return from + (to - from) * glm::clamp(t, 0.0f, 1.0f); }

float ping_pong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // For length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    const float cycle = std::fmod(std::fabs(t), length * 2.0f);
    return length - std::fabs(cycle - length);
}

bool approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 at 1000, with a floor of 0.000008 near
    // zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Vec3 normalised(Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-9f ? v / length : Vec3(0.0f);
}

int32_t truncate_for_display(float value) {
    if (std::isnan(value)) return 0;
    // The largest int32 has no exact float; this bound, 2^31, is the first float past it.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t saturating_add(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs both operands to share a sign, so b alone tells which limit was passed.
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
