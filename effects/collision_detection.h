#pragma once
// Logs "Colliding" whenever its object's collider starts touching another.
#include "platform/behaviour.h"

class CollisionDetection final : public Behaviour {
public:
    static constexpr const char* kKindName = "CollisionDetection";
    static void describe(Kind<CollisionDetection>& kind);
    void on_collision_start(Collider& other) override;
};
