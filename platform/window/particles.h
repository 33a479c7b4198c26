#pragma once
// One-shot particle bursts as camera-facing sprites, worked out from the effect's age alone so
// a burst looks the same whatever the frame rate. The seed spreads the particles differently for
// each effect.
#include <cstdint>
#include <vector>

#include "platform/components.h"
#include "platform/window/scene_reader.h"

void add_particle_sprites(const ParticleEffect& effect, Vec3 centre, float age_s, uint32_t seed,
                          std::vector<Sprite>& glows, std::vector<Sprite>& smoke);
