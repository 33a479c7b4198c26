#pragma once
// The rewind recorder. While recording it keeps the target's world position and Euler angles once
// per frame; a rewind plays them back newest first, three samples a frame (three times the speed
// it was driven), then empties the recording and records again from the spot reached. Passing a
// checkpoint empties the recording too.
//
// startReverse has no guard of its own: a second press during a rewind would run a second
// sequence over the same lists. The rewind button is therefore made non-interactable while a
// rewind runs.
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"

class TimeLord final : public Behaviour {
public:
    static constexpr const char* kKindName = "TimeLord";
    static constexpr size_t kSamplesPerFrame = 3;
    static void describe(Kind<TimeLord>& kind);
    void on_start() override;
    void on_frame() override;

    void startReverse();
    void ClearTargetMovements();
    // The bus is being carried back along its path: what it meets on the way was already passed.
    bool is_rewinding() const { return rewinding_; }

    bool recordMoment = false;
    Ref<> target;                       // the driven bus
    std::vector<Vec3> targetMovements;  // world positions, oldest first
    std::vector<Vec3> targetrotation;   // world Euler angles in degrees, in step with the positions
    Ref<UiButton> rewindButton;         // not pressable while a rewind runs
    Ref<> rewindingSign;                // shown while a rewind runs

private:
    void RecordTargetsMovementForSeconds(const Ref<>& recorded);
    Routine ReverseTime(Ref<> moved, std::vector<Vec3>& movements, std::vector<Vec3>& rotations);
    void set_rewinding_shown(bool rewinding);

    bool rewinding_ = false;
};
