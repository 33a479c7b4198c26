#pragma once
// The player's vehicle as it meets a challenge course: coins raise the level's points (100 each,
// one second after the pick-up, with a pop-up), mines take half the health bar and blow up (the
// second one fails the level), and water fails the level. The points are the level's reward.
#include "game/shared_values.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/engine.h"

class playercontroller final : public Behaviour {
public:
    static constexpr const char* kKindName = "playercontroller";
    static constexpr float kCoinPoints = 100.0f;
    static void describe(Kind<playercontroller>& kind);
    void on_start() override;
    // The three tests run in turn on every enter: coins, mine, water.
    void on_trigger_enter(Collider& other) override;

    // After 2 s the coin and checkpoint pop-ups go back.
    Routine CoinTextPopReturn();

    Ref<UiText> coinstext;             // the points readout
    Ref<> CoinsPopUpText;              // animator flag "isCoin"
    Ref<> CheckPointPopUpText;         // animator flag "isCoin"
    Template MineExplosionParticle;    // copied into the scene at each mine
    Ref<> healthbar;                   // its local x scale is the health left, 1 for a full bar

    static inline float& coinscore = SharedValues::coinscore;  // points of the current level
    static constexpr float kMineDamage = 0.5f;                 // of a full health bar, per mine hit

private:
    void pick_coin(SceneObject& coin);
    void hit_mine(SceneObject& mine);
    void coinanim();
    // Release the vehicle's rigid body. The hotel's Enter Car button is bound to enablecar: getting
    // back in releases the bus the hand-over froze. enablenextcar is its twin for moving on to a
    // next vehicle; no level gives the player a second vehicle, so nothing binds it.
    void enablecar();
    void enablenextcar();

    void set_pop_up(const Ref<>& pop_up, bool shown, const std::string& field);
};
