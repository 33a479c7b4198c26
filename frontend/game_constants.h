#pragma once
// Values the second route's screens hold for the whole run. Nothing reads them yet. The
// environment choice screen, whose choice it holds, carries it; it does nothing on an object and
// is a behaviour class so that its values are listed with the others.
#include "platform/behaviour.h"

class GameConstants final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameConstants";
    static void describe(Kind<GameConstants>& kind);
    static inline int enviormentNo = 1;  // the chosen environment
    static inline bool animalPicked = false;
};
