#pragma once
// The best time of each level on the level list: the seconds left of its best kept run over every
// bus, "Best 1 : 12 left", under the level's button. A level with no completed run shows none.
// Read from the store each time the list starts; it writes nothing.
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"

class BestTimeLabels final : public Behaviour {
public:
    static constexpr const char* kKindName = "BestTimeLabels";
    static void describe(Kind<BestTimeLabels>& kind);
    void on_start() override;

    std::vector<Ref<UiText>> Labels;  // entry i: the label of level index i
};
