#pragma once
// A goal the player is guided to: a mission piece carries one on the object that is shown while
// it is the goal (a bay, the hotel, the next checkpoint). The on-screen arrow points at the nearest
// shown goal and the hint line says what to do there: `far_hint` on the way, `near_hint` within
// `near_m`, and `action_hint` while the button named `action_button` is up (for example "OpenDoor").
// While the mission works on its own (passengers walking on or off), it sets `busy` and the hint
// line says `busy_hint` instead, with the arrow hidden: there is nowhere to drive.
// A goal the bus must stop in (a bay) may say which way to move while the bus is near it but not
// yet in it: `ahead_hint` while the goal is still ahead of the bus, `behind_hint` once the bus has
// run past it. The mission sets `arrived` while the bus is in it. From the chase view the bus
// hides the box under and just ahead of it, so the player needs to be told to go on.
#include <string>

#include "platform/components.h"

class GuideTarget final : public Component {
public:
    static constexpr bool kListedByEngine = true;  // the guide arrow looks for the nearest often
    std::string far_hint = "Follow the arrow";
    std::string near_hint;
    float near_m = 35.0f;
    std::string ahead_hint;
    std::string behind_hint;
    bool arrived = false;
    // While this object is shown the goal stands aside: a flagged-down car gives way to its
    // pull-over box, so a bus that runs past the box is not sent after the car again.
    Ref<> yields_to;
    std::string action_button;
    std::string action_hint;
    std::string busy_hint;
    bool busy = false;
};
