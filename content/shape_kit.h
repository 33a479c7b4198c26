#pragma once
// The one builder for a piece of low-poly scenery: a child object carrying a single visual; and a
// particle effect waiting, hidden, for the moment it is shown.
#include <string>

#include "platform/components.h"

class Engine;

inline constexpr Colour kNoEmission{0.0f, 0.0f, 0.0f, 1.0f};

// A visual of `shape` on `object` itself, `size` full extents, its centre `offset` from the object's.
Visual& add_visual(SceneObject& object, Shape shape, Vec3 size, Vec3 offset, Colour colour);
// A child of `parent` at `centre` (parent space) with one visual of `shape`, `size` full extents.
SceneObject& visual_part(Engine& engine, SceneObject& parent, std::string name, Shape shape, Vec3 centre, Vec3 size,
                         Colour colour, Colour emission = kNoEmission);

// A hidden child of `parent` carrying a particle effect of `style`: showing it plays the effect.
SceneObject& hidden_effect(Engine& engine, SceneObject& parent, std::string name, ParticleEffect::Style style,
                           Colour colour, float radius_m, float duration_s);
