#pragma once
// The named glow colours of the effects.
#include "platform/math.h"

namespace effect_colours {
inline constexpr Colour kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Colour kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
}  // namespace effect_colours
