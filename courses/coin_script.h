#pragma once
// A coin that keeps its own score: each pass of the player through it adds 500 to this coin's
// count, shown on its text, and hides the coin. It does not add to the level's points.
#include "platform/behaviour.h"
#include "platform/components.h"

class CoinScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CoinScript";
    static constexpr int kPoints = 500;
    static void describe(Kind<CoinScript>& kind);
    void on_trigger_enter(Collider& other) override;

    Ref<UiText> coinstext;

private:
    int coinscore = 0;
};
