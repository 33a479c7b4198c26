#pragma once
// What missions, courses and effects may ask of the running level. The level controller offers
// it to the engine when its scene starts (Engine::provide), and they reach it by type.
#include "game/fail_reason.h"

class Engine;

class LevelControl {
public:
    // The on-screen driving buttons, off while a mission takes the wheel and back after.
    virtual void hide_driving_controls() = 0;
    virtual void show_driving_controls() = 0;
    // The driving buttons go, then the timed successful ending (banner, advert, dialog).
    virtual void complete() = 0;
    // The complete dialog at once.
    virtual void complete_now() = 0;
    // Says why on the fail dialog; the driving buttons go, then the timed failed ending.
    virtual void fail(FailReason why) = 0;
    // Says why, then the fail dialog at once.
    virtual void fail_now(FailReason why) = 0;
    virtual FailReason fail_reason() const = 0;
    // The points the level asks for at the finish.
    virtual float points_target() const = 0;
    // The level is won and only waits for its dialog: the clock stands still from now on, so the
    // wait costs no time and cannot run out behind "Level Complete!".
    virtual void stop_clock() = 0;
    // The level has ended, either way, from the moment its ending starts.
    virtual bool is_over() const = 0;
    // The player has confirmed the objective: the level is under way (and may since have ended).
    virtual bool is_running() const = 0;

protected:
    ~LevelControl() = default;
};

// The running level's controls, or nullptr after one logged line when the scene has none.
LevelControl* level_control(Engine& engine);
