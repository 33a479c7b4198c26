#pragma once
// A stretch of road that Reset must not set a bus down in: a swinging hammer's sweep, a mine. The
// hazard's own object carries it where it crosses or lies on the road; a bus put back by Reset
// keeps its whole length `reach_m` clear of that point along the road, so Reset never hands the
// player a hit they could not have avoided.
#include "platform/components.h"

class ResetKeepOut final : public Component {
public:
    static constexpr bool kListedByEngine = true;  // Reset looks through them when it is pressed
    float reach_m = 0.0f;
};
