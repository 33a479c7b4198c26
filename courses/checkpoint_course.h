#pragma once
// A checkpoint course as one step of its level: it sits on the course's root, which the level
// shows when the course's turn comes. Its clock waits, hidden, until the level is running too
// (the objective confirmed), so the clock's own start gives it the full course time then. Each
// gate passed raises the checkpoint pop-up ("+15 s") for as long as a coin's pop-up shows; once
// the last gate is passed the mission after the course is shown.
#include <cstddef>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

class CheckpointCourse final : public Behaviour {
public:
    static constexpr const char* kKindName = "CheckpointCourse";
    static constexpr float kPopUpShown_s = 2.0f;
    static void describe(Kind<CheckpointCourse>& kind);
    void on_start() override;
    void on_frame() override;

    Ref<> clock;        // the time-trial clock, hidden until the course starts
    Ref<> gates;        // "checkpoints": the gates still to pass
    Ref<> nextMission;  // shown when the course is done; may stay unset (the level's last mission)
    Ref<> popUp;        // the checkpoint pop-up, its animator's "isCoin" flag raising it; may stay unset

private:
    void set_pop_up(bool shown);

    bool is_clock_started_ = false;
    bool is_done_ = false;
    size_t gates_left_ = 0;
    float pop_up_left_s_ = 0.0f;
};
