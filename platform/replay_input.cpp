#include "platform/replay_input.h"

#include <bit>
#include <cmath>

// Each frame starts with a byte of flags saying what follows it:
//   bit 0  a new frame time (f32); the first frame always has one
//   bit 1  a new throttle (f32)
//   bit 2  the autopilot is on (a state, not a change)
//   bit 3  a byte of keys that went down (bit k for Key k)
//   bit 4  events: a count, then each event's kind byte and, for a button, its path as a text
//   bit 5  a new steer (f32)
//   bit 6  a new byte of held buttons (1 handbrake, 2 stop)
// Bit 7 is 0. What follows comes in the order of the bits.
namespace {
enum : uint8_t {
    kNewDt = 1,
    kNewThrottle = 2,
    kAutopilot = 4,
    kKeys = 8,
    kEvents = 16,
    kNewSteer = 32,
    kNewButtons = 64,
    kKnownFlags = 127,
};
constexpr uint8_t kHandbrake = 1;
constexpr uint8_t kStop = 2;
constexpr uint32_t kKnownKeys = (1u << static_cast<int>(Key::count)) - 1;

uint8_t held_buttons(const DriveInput& drive) { return (drive.handbrake ? kHandbrake : 0) | (drive.stop ? kStop : 0); }

bool is_axis(float value) { return std::isfinite(value) && value >= -1.0f && value <= 1.0f; }

std::string read_event(ByteReader& in, ReplayEvent& event) {
    const uint8_t kind = in.u8();
    if (kind > static_cast<uint8_t>(ReplayEvent::Kind::focus_lost)) return "an event of unknown kind " + std::to_string(kind);
    event.kind = static_cast<ReplayEvent::Kind>(kind);
    if (event.kind != ReplayEvent::Kind::focus_lost) {
        event.button_path = in.text(kLongestButtonPath);
        if (in.ok() && event.button_path.empty()) return "a button event without a button";
    }
    return in.ok() ? "" : "an event runs past its section";
}

std::string read_frame(ByteReader& in, ReplayFrame& frame, bool& has_dt, const ReplayFrame& previous) {
    const uint8_t flags = in.u8();
    if (!in.ok()) return "the frames run past their section";
    if (flags & ~kKnownFlags) return "a frame with unknown flags";
    frame.dt_s = previous.dt_s;
    frame.drive = previous.drive;
    if (flags & kNewDt) {
        frame.dt_s = in.f32();
        has_dt = true;
        if (!std::isfinite(frame.dt_s) || frame.dt_s < 0.0f || frame.dt_s > 1.0f) return "a frame time outside 0 to 1 s";
    }
    if (!has_dt) return "the first frame has no frame time";
    if (flags & kNewThrottle) frame.drive.throttle = in.f32();
    frame.autopilot_on = flags & kAutopilot;
    if (flags & kKeys) {
        frame.keys = in.u8();
        if (frame.keys & ~kKnownKeys) return "a frame with unknown keys";
    }
    if (flags & kEvents) {
        const uint64_t count = in.count(kMostEventsPerFrame);
        if (!in.ok()) return "a frame with more than " + std::to_string(kMostEventsPerFrame) + " events";
        frame.events.resize(count);
        for (ReplayEvent& event : frame.events)
            if (std::string error = read_event(in, event); !error.empty()) return error;
    }
    if (flags & kNewSteer) frame.drive.steer = in.f32();
    if (flags & kNewButtons) {
        const uint8_t buttons = in.u8();
        if (buttons & ~(kHandbrake | kStop)) return "a driving input with unknown flags";
        frame.drive.handbrake = buttons & kHandbrake;
        frame.drive.stop = buttons & kStop;
    }
    if (!is_axis(frame.drive.throttle) || !is_axis(frame.drive.steer)) return "a driving input outside -1 to 1";
    return in.ok() ? "" : "the frames run past their section";
}
}  // namespace

void FrameStreamWriter::add(const ReplayFrame& frame, ByteWriter& out) {
    // Compared by bits, so a -0 steer after a 0 one (or a NaN) is kept as it was.
    auto differs = [](float a, float b) { return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b); };
    const bool new_dt = !has_dt_ || differs(frame.dt_s, dt_s_);
    const bool new_throttle = differs(frame.drive.throttle, drive_.throttle);
    const bool new_steer = differs(frame.drive.steer, drive_.steer);
    const bool new_buttons = held_buttons(frame.drive) != held_buttons(drive_);
    const uint8_t keys = static_cast<uint8_t>(frame.keys & kKnownKeys);
    const size_t events = std::min<size_t>(frame.events.size(), kMostEventsPerFrame);
    out.u8((new_dt ? kNewDt : 0) | (new_throttle ? kNewThrottle : 0) | (frame.autopilot_on ? kAutopilot : 0) |
           (keys ? kKeys : 0) | (events ? kEvents : 0) | (new_steer ? kNewSteer : 0) | (new_buttons ? kNewButtons : 0));
    if (new_dt) out.f32(frame.dt_s);
    if (new_throttle) out.f32(frame.drive.throttle);
    if (keys) out.u8(keys);
    if (events) {
        out.varint(events);
        for (size_t i = 0; i < events; ++i) {
            out.u8(static_cast<uint8_t>(frame.events[i].kind));
            if (frame.events[i].kind != ReplayEvent::Kind::focus_lost) out.text(frame.events[i].button_path);
        }
    }
    if (new_steer) out.f32(frame.drive.steer);
    if (new_buttons) out.u8(held_buttons(frame.drive));
    has_dt_ = true;
    dt_s_ = frame.dt_s;
    drive_ = frame.drive;
}

std::string read_frame_stream(ByteReader& in, uint64_t count, std::vector<ReplayFrame>& frames) {
    bool has_dt = false;
    ReplayFrame previous;
    for (uint64_t i = 0; i < count; ++i) {
        ReplayFrame frame;
        if (std::string error = read_frame(in, frame, has_dt, previous); !error.empty()) {
            in.fail();
            return "frame " + std::to_string(i + 1) + ": " + error;
        }
        previous.dt_s = frame.dt_s;
        previous.drive = frame.drive;
        frames.push_back(std::move(frame));
    }
    return "";
}
