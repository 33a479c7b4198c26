#pragma once
// A goal across the road that Reset must not carry a bus past while it is shown, still to be
// driven through: a checkpoint gate. A bus that ran wide beside the gate, or went on across the
// grass, lands in the lane short of it, facing it, rather than beyond it with the gate behind
// (where only turning round or reversing would reach it).
#include "platform/components.h"

class ResetHoldBack final : public Component {
public:
    static constexpr bool kListedByEngine = true;  // Reset looks through them when it is pressed
};
