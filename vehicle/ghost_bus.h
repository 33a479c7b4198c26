#pragma once
// The ghost of the kept best run of this level with this bus: a see-through copy of the bus that
// drives that run's path again beside the player, against the level's running time, so both set
// off as the objective is confirmed. It carries no collider, so nothing meets it: no trigger
// volume, no bus, no ray of the autopilot or the traffic. Shown while a best run is kept and the
// pause menu's ghost switch is on; it waits where its run ended.
//
// Its object's child n - 1 is the ghost of bus n, each with a PoseFollower.
#include "game/running_time.h"
#include "platform/behaviour.h"
#include "platform/pose_follower.h"

class GhostBus final : public Behaviour {
public:
    static constexpr const char* kKindName = "GhostBus";
    static void describe(Kind<GhostBus>& kind);

    // Scene start: finds the kept run. Frame: after the physics steps, like the recorded samples.
    void on_start() override;
    void on_frame() override;

    // The ghost of this run, or nullptr when no best run of this level with this bus is kept.
    SceneObject* ghost() const { return follower_ ? &follower_->object() : nullptr; }

private:
    PoseFollower* follower_ = nullptr;
    RunningTime running_;
};
