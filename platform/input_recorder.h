#pragma once
// Records what drives a run, frame by frame, into a bounded buffer: the engine hands it each
// frame's input as the frame begins and each button press and release made between frames.
// Encoding a frame costs a few bytes and no allocation once the buffer has grown; a run longer
// than the buffer stops being recorded (and says so once) rather than growing without end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_codec.h"
#include "platform/replay_input.h"

class Engine;
class PlatformServices;
class SceneObject;

class InputRecorder {
public:
    static constexpr size_t kMostBytes = 8u << 20;  // some 7 hours of a windowed run

    explicit InputRecorder(size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // Step 1 of the frame, before the clock moves: this frame's time and input as they stand.
    void record_frame(const PlatformServices& services, float dt_s);
    // Between frames: a press or release the button took, or the window losing focus.
    void record_button(const SceneObject& button, bool down);
    void record_focus_lost();

    // Something changed the game that is not input (a script calling an operation or writing the
    // store): the recording could not re-run it, so it stops here, saying why once.
    void give_up(std::string_view why);

    uint64_t frame_count() const { return frames_; }
    // The buffer ran out or the recording gave up; frames after that were not kept.
    bool is_full() const { return full_; }
    const ByteWriter& stream() const { return out_; }
    // The recorded frames, decoded from the buffer.
    std::vector<ReplayFrame> frames() const;

private:
    size_t most_bytes_;
    ByteWriter out_;
    FrameStreamWriter writer_;
    ReplayFrame pending_;  // events waiting for the next frame
    uint64_t frames_ = 0;
    bool full_ = false;
};

// A button's path from its root: names joined by '/', each but the first of its siblings by that
// name followed by '#' and its place among them.
std::string object_path(const SceneObject& object);
// The live object at a path made by object_path, or nullptr.
SceneObject* find_object_path(const Engine& engine, std::string_view path);
