/*
 * Works out a burst's sprites afresh on each call and keeps no state between calls.
 * add_particle_sprites turns the age into a fraction u of the duration and passes both to one
 * style's function, which appends to the caller's lists. Randomness comes from hashing the seed,
 * particle index and a salt, so a particle keeps its traits from frame to frame.
 */
#include "platform/window/particles.h"

#include <algorithm>
#include <cmath>

namespace {

// A repeatable random number in 0..1 for particle `index` of the effect `seed`, draw `salt`.
float random01(uint32_t seed, uint32_t index, uint32_t salt) {
    uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
    return float(h >> 8) / float(1u << 24);
}

// A direction on the unit sphere, leaning up by `lift` (0: any, 1: straight up).
Vec3 random_direction(uint32_t seed, uint32_t index, float lift) {
    const float yaw = kTau * random01(seed, index, 1);
    // Lift squeezes the height range towards the top: 0.35 gives y from -0.3 to 1.
    const float y = std::clamp(lift + (1.0f - lift) * (2.0f * random01(seed, index, 2) - 1.0f), -1.0f, 1.0f);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(yaw), y, ring * std::sin(yaw)};
}

float ease_out(float u) { return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u); }

void explosion(const ParticleEffect& e, Vec3 centre, float age_s, float u, uint32_t seed, std::vector<Sprite>& glows,
               std::vector<Sprite>& smoke) {
    const float r = e.radius_m;
    // The flash shrinks from 0.9 r to 0.3 r as it fades over its 0.3 s.
    if (age_s < 0.3f) glows.push_back({centre, r * (0.9f - 2.0f * age_s), Colour(1.0f, 0.95f, 0.8f, 1.0f - age_s / 0.3f)});
    for (uint32_t i = 0; i < 28; ++i) {
        const Vec3 dir = random_direction(seed, i, 0.35f);
        const float reach = r * (0.5f + 0.5f * random01(seed, i, 3)) * ease_out(u);
        const Colour hot = glm::mix(e.colour, Colour(0.8f, 0.15f, 0.05f, e.colour.a), u);
        glows.push_back({centre + dir * reach, r * 0.2f * (1.0f - 0.6f * u), Colour(Vec3(hot), std::pow(1.0f - u, 1.5f))});
    }
    for (uint32_t i = 0; i < 12; ++i) {
        // The offset keeps smoke indices clear of the 28 glows, so the puffs don't repeat their
        // random draws.
        const Vec3 dir = random_direction(seed, i + 100, 0.6f);
        const Vec3 at = centre + dir * (r * 0.5f * ease_out(u)) + kUp * (age_s * 1.2f);
        smoke.push_back({at, r * (0.18f + 0.3f * u), Colour(0.22f, 0.21f, 0.2f, 0.55f * (1.0f - u))});
    }
}

void splash(const ParticleEffect& e, Vec3 centre, float age_s, float u, uint32_t seed, std::vector<Sprite>& glows) {
    for (uint32_t i = 0; i < 24; ++i) {
        const Vec3 dir = random_direction(seed, i, 0.0f);
        // The small nudge keeps normalize from getting a zero vector when dir points straight up.
        const Vec3 sideways = glm::normalize(Vec3(dir.x, 0.0f, dir.z) + Vec3(1e-4f, 0.0f, 0.0f));
        const float rise_mps = 3.0f + 3.0f * random01(seed, i, 4);
        // Drops rise and fall under gravity, then rest at the centre's height: at 3 m/s that is
        // after 3 / 4.9, about 0.61 s.
        const float height = std::max(0.0f, rise_mps * age_s - 4.9f * age_s * age_s);
        const Vec3 at = centre + sideways * (e.radius_m * ease_out(u)) + kUp * height;
        glows.push_back({at, 0.12f * e.radius_m, Colour(Vec3(e.colour), 0.8f * (1.0f - u))});
    }
}

void sparkle(const ParticleEffect& e, Vec3 centre, float age_s, float u, uint32_t seed, std::vector<Sprite>& glows) {
    for (uint32_t i = 0; i < 16; ++i) {
        const Vec3 at = centre + random_direction(seed, i, 0.2f) * (e.radius_m * (0.3f + 0.7f * random01(seed, i, 5)));
        const float twinkle = 0.5f + 0.5f * std::sin(age_s * 14.0f + kTau * random01(seed, i, 6));
        glows.push_back({at + kUp * (u * 0.5f), 0.1f * e.radius_m * (0.5f + twinkle), Colour(Vec3(e.colour), 1.0f - u)});
    }
}
}  // namespace

void add_particle_sprites(const ParticleEffect& effect, Vec3 centre, float age_s, uint32_t seed,
                          std::vector<Sprite>& glows, std::vector<Sprite>& smoke) {
    // Rejecting a zero duration avoids dividing by it, and u stays in 0..1 with 1 left out.
    if (age_s < 0.0f || effect.duration_s <= 0.0f || age_s >= effect.duration_s) return;
    const float u = age_s / effect.duration_s;
    switch (effect.style) {
        case ParticleEffect::Style::explosion: explosion(effect, centre, age_s, u, seed, glows, smoke); break;
        case ParticleEffect::Style::splash: splash(effect, centre, age_s, u, seed, glows); break;
        case ParticleEffect::Style::sparkle: sparkle(effect, centre, age_s, u, seed, glows); break;
    }
}
