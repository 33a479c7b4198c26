#pragma once
// A traffic light over one approach to a junction or crossing. It runs red, green, amber on its
// own clock (game time) and shows the phase on its lamps. Its stop zone (a carsstop volume)
// stands across the lane at the stop line while the light is red or amber, so cars queue there,
// and is carried out of the lane on green, which releases them.
//
// Lights of one junction share the same cycle; `offset_s` shifts each approach's phase.
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"

class TrafficLight final : public Behaviour {
public:
    static constexpr const char* kKindName = "TrafficLight";
    static void describe(Kind<TrafficLight>& kind);
    void on_start() override;
    void on_frame() override;

    enum class Phase { red, green, amber };

    // Filled in by the level template.
    std::vector<Ref<Visual>> redLamps;
    std::vector<Ref<Visual>> amberLamps;
    std::vector<Ref<Visual>> greenLamps;
    Ref<> zone;                        // the stop zone, placed at the stop line in the template
    Vec3 zoneAwayOffset{0.0f, -30.0f, 0.0f};  // where green carries it, from its stop-line place
    float red_s = 12.0f;
    float green_s = 8.0f;
    float amber_s = 2.0f;
    float offset_s = 0.0f;             // how far into its cycle the light is at the level start

    Phase phase() const { return phase_; }
    bool is_green() const { return phase_ == Phase::green; }

private:
    Phase phase_at(float cycle_time_s) const;
    void show(Phase phase);

    float clock_s_ = 0.0f;
    Phase phase_ = Phase::red;
    Vec3 zone_at_line_{0.0f};
};
