#pragma once
// The on-screen steering wheel, for touch screens: a finger turns it by dragging round its
// centre, as far as a real wheel's lock either way, and when let go it springs back to the
// middle. Its steering is its turn as a share of the lock (-1 full left to 1 full right), the
// range the steering arrows give; the vehicle turns its wheels towards it at its own steering
// rate, as it does for the arrows, and the spring is quicker than that rate, so letting go feels
// as letting go of an arrow. The widget's image turns with it.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/pointer_drag.h"

class OnScreenWheel final : public Behaviour, public PointerDrag {
public:
    static constexpr const char* kKindName = "OnScreenWheel";
    static void describe(Kind<OnScreenWheel>& kind);
    void on_frame() override;

    void drag(Vec2 at, bool first) override;
    void let_go() override;
    bool is_held() const { return held_; }
    float turn_deg() const { return turn_deg_; }
    float steer() const { return turn_deg_ / lock_deg; }

    float lock_deg = 135.0f;          // the turn either way that is full steering
    float return_deg_per_s = 1080.0f;  // the spring back to the middle once let go

private:
    bool held_ = false;
    bool has_reference_ = false;  // the finger has been far enough from the centre to give an angle
    float reference_deg_ = 0.0f;  // the finger's angle round the centre at the last move
    float turn_deg_ = 0.0f;       // clockwise on the screen, to the right
};
