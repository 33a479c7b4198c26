#pragma once
// A trigger volume at the end of a passenger's walk. Each passenger collider that enters adds one
// to the arrival counter of the bay class `Bay` and vanishes; the volume stays and counts every
// later arrival too. Colliders with other tags pass through unnoticed.
#include "game/game_keys.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

template <class Bay>
class PassengerEndVolume : public Behaviour {
public:
    void on_trigger_enter(Collider& other) override {
        if (other.object().tag() != tags::kPassengers) return;
        ++Bay::PassengerCount;
        other.object().hide();
    }

protected:
    template <class Volume>
    static void describe_volume(Kind<Volume>& kind) {
        kind.wants(Callback::trigger);
    }
};
