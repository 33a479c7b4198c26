#pragma once
// Keeps the best run of each level with each bus: when a level ends completed, its stars, seconds
// left and points are set against the kept best run of that level with that bus, and a run that
// beats it replaces it, the path it drove with it (for the next run's ghost). Failed runs are
// never kept.
#include "platform/behaviour.h"

class BestRunKeeper final : public Behaviour {
public:
    static constexpr const char* kKindName = "BestRunKeeper";
    static void describe(Kind<BestRunKeeper>& kind);

    // Scene start: notes the bus. Frame: acts on the first frame the level is over for good (its
    // complete or fail dialog is up), after the ending has stored its stars.
    void on_start() override;
    void on_frame() override;

private:
    void keep_completed_run();

    int bus_number_ = 1;
    bool has_kept_ = false;
};
