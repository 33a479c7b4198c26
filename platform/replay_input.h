#pragma once
// What came into the engine before each frame of a recorded run, and where its clock stood when
// the run began: stepping an engine that starts from the same clock and store through the same
// frames, with the same input put in before each one, plays the same run again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_codec.h"
#include "platform/pose_track.h"
#include "platform/services.h"

// Something the game acted on between two frames.
struct ReplayEvent {
    enum class Kind : uint8_t {
        press,       // a button was pressed (by pointer, focus ring or script) and took it
        release,     // a held button was let go
        focus_lost,  // the window lost focus; the game paused itself
    };
    Kind kind = Kind::press;
    // The button's path from its root: names joined by '/', a name that is not the first of its
    // siblings with that name followed by '#' and its place among them ("Canvas/Dialog/Ok#1").
    std::string button_path;
};

// One frame's input, as it stood when the frame began.
struct ReplayFrame {
    float dt_s = 0.0f;            // the unscaled frame time handed to the engine
    DriveInput drive;             // the held driving input
    bool autopilot_on = false;
    uint32_t keys = 0;            // bit k: Key k went down before this frame
    std::vector<ReplayEvent> events;  // in the order they happened, before this frame
};

// The engine's clock when the recorded run began (its scene was built).
struct ReplayClock {
    double game_time_s = 0.0;
    double physics_time_s = 0.0;
    double real_time_s = 0.0;
    double physics_owed_s = 0.0;  // scaled time not yet taken by a physics step
    float time_scale = 1.0f;
    uint64_t frame = 0;
};

// Frames as a byte stream, each saying only what changed since the one before: a frame of a
// headless run at a fixed frame time and a held input is one byte.
class FrameStreamWriter {
public:
    void add(const ReplayFrame& frame, ByteWriter& out);

private:
    bool has_dt_ = false;
    float dt_s_ = 0.0f;
    DriveInput drive_;
};

// Reads `count` frames written by FrameStreamWriter onto the end of `frames`. Empty on success,
// else what was wrong (the reader is then failed too).
std::string read_frame_stream(ByteReader& in, uint64_t count, std::vector<ReplayFrame>& frames);

inline constexpr uint64_t kMostEventsPerFrame = 64;
inline constexpr size_t kLongestButtonPath = 4096;

// Where the replay written at a level's end finds the driven vehicle's path: whatever records that
// path offers itself to the engine while its scene lives (Engine::provide<RunTrackSource>), and the
// replay takes a copy of the track as it stands when the recording stops.
class RunTrackSource {
public:
    virtual const PoseTrack& run_track() const = 0;

protected:
    ~RunTrackSource() = default;
};
