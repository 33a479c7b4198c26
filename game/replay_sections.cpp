/*
 * Turns the parts of a Replay into bytes and back, one encoder and one decoder for each section.
 * The bytes carry no field names, so the two halves of a pair must keep the same fields, widths
 * and order. A decoder fills the caller's Replay as it reads and returns an empty text on success,
 * so after an error the Replay may be partly filled. Lists are appended to, which means decoding
 * expects a fresh Replay.
 */
#include "game/replay_sections.h"

#include <cmath>

namespace replay_sections {
namespace {
constexpr int kLevelCount = 10;
constexpr int kBusCount = 5;
constexpr float kLargestTimeScale = 100.0f;
// Eight 32-bit floats: the time, three for position and four for rotation. It must follow what
// encode_track writes for a sample, since decode_track uses it to bound the count.
constexpr size_t kPoseSampleBytes = 8 * 4;

bool is_clock_time(double seconds) { return std::isfinite(seconds) && seconds >= 0.0; }

void write_vec3(ByteWriter& out, const Vec3& value) {
    for (int i = 0; i < 3; ++i) out.f32(value[i]);
}

// The value is stored even when it is not finite, so the caller has to act on the result.
bool read_finite(ByteReader& in, float& value) {
    value = in.f32();
    return std::isfinite(value);
}
}  // namespace

void encode_meta(ByteWriter& out, const Replay& replay) {
    out.text(replay.game_version);
    out.text(replay.level_file);
    out.u64(replay.level_hash);
    // One byte each for index and bus: an index of -1 would go out as 255, which decode_meta turns
    // down.
    out.u8(static_cast<uint8_t>(replay.level_index));
    out.u8(static_cast<uint8_t>(replay.bus));
    const ReplayClock& clock = replay.clock;
    out.f64(clock.game_time_s);
    out.f64(clock.physics_time_s);
    out.f64(clock.real_time_s);
    out.f64(clock.physics_owed_s);
    out.f32(clock.time_scale);
    out.u64(clock.frame);
}

std::string decode_meta(ByteReader& in, Replay& replay) {
    replay.game_version = in.text(kLongestVersion);
    replay.level_file = in.text(kLongestLevelFile);
    replay.level_hash = in.u64();
    replay.level_index = in.u8();
    replay.bus = in.u8();
    ReplayClock& clock = replay.clock;
    clock.game_time_s = in.f64();
    clock.physics_time_s = in.f64();
    clock.real_time_s = in.f64();
    clock.physics_owed_s = in.f64();
    clock.time_scale = in.f32();
    clock.frame = in.u64();
    // Leftover bytes are refused before any value is judged, so a wrong length is not reported as
    // a bad level or bus.
    if (!in.at_end()) return "the run's description does not fill its section";
    // The index came from an unsigned byte and cannot be negative, so only the upper end needs a
    // test; a bus can still be 0.
    if (replay.level_index >= kLevelCount) return "level index " + std::to_string(replay.level_index) + " is not 0 to 9";
    if (replay.bus < 1 || replay.bus > kBusCount) return "bus " + std::to_string(replay.bus) + " is not 1 to 5";
    // A NaN time scale is neither below 0 nor above the limit, so only the isfinite test catches
    // it. Scales of exactly 0 and 100 are accepted.
    if (!is_clock_time(clock.game_time_s) || !is_clock_time(clock.physics_time_s) || !is_clock_time(clock.real_time_s) ||
        !is_clock_time(clock.physics_owed_s) || !std::isfinite(clock.time_scale) || clock.time_scale < 0.0f ||
        clock.time_scale > kLargestTimeScale)
        return "the starting clock is out of range";
    return "";
}

void encode_store(ByteWriter& out, const Replay& replay) {
    out.varint(replay.store.size());
    for (const SettingsStore::Entry& entry : replay.store) {
        out.text(entry.key);
        // The type byte tells decode_store how to read the four bytes that follow. A negative
        // integer travels as its unsigned pattern, -1 as 0xFFFFFFFF, and the cast back restores
        // it.
        out.u8(entry.is_float ? 1 : 0);
        if (entry.is_float) out.f32(entry.float_value);
        else out.u32(static_cast<uint32_t>(entry.int_value));
    }
}

std::string decode_store(ByteReader& in, Replay& replay) {
    const uint64_t count = in.count(kMostStoreEntries);
    if (!in.ok()) return "more than " + std::to_string(kMostStoreEntries) + " store values";
    for (uint64_t i = 0; i < count; ++i) {
        SettingsStore::Entry entry;
        entry.key = in.text(kLongestKey);
        const uint8_t type = in.u8();
        // Tested before the type is looked at, so a key or type cut short is not reported as an
        // unknown type. The value needs its own test below, as it can be cut short too.
        if (!in.ok()) return "store value " + std::to_string(i + 1) + " runs past its section";
        if (type > 1) return "store value " + std::to_string(i + 1) + " is of unknown type " + std::to_string(type);
        entry.is_float = type == 1;
        if (entry.is_float) entry.float_value = in.f32();
        else entry.int_value = static_cast<int32_t>(in.u32());
        if (!in.ok()) return "store value " + std::to_string(i + 1) + " runs past its section";
        replay.store.push_back(std::move(entry));
    }
    return in.at_end() ? "" : "the store values do not fill their section";
}

void encode_frames(ByteWriter& out, const std::vector<ReplayFrame>& frames) {
    out.varint(frames.size());
    FrameStreamWriter stream;
    for (const ReplayFrame& frame : frames) stream.add(frame, out);
}

// Every frame takes at least a byte, so a count beyond the bytes left is refused before reading.
std::string decode_frames(ByteReader& in, Replay& replay) {
    const uint64_t count = in.count(kMostFrames);
    if (!in.ok()) return "more than " + std::to_string(kMostFrames) + " frames";
    if (count > in.left()) return std::to_string(count) + " frames in " + std::to_string(in.left()) + " bytes";
    // The frames land directly in replay.frames, and the stream's own error text is passed on
    // unchanged.
    if (std::string error = read_frame_stream(in, count, replay.frames); !error.empty()) return error;
    return in.at_end() ? "" : "the frames do not fill their section";
}

void encode_track(ByteWriter& out, const PoseTrack& track) {
    out.varint(track.samples().size());
    for (const PoseSample& sample : track.samples()) {
        out.f32(sample.time_s);
        write_vec3(out, sample.position);
        out.f32(sample.rotation.w);
        out.f32(sample.rotation.x);
        out.f32(sample.rotation.y);
        out.f32(sample.rotation.z);
    }
}

std::string decode_track(ByteReader& in, Replay& replay) {
    const uint64_t count = in.count(kMostPoseSamples);
    if (!in.ok()) return "more than " + std::to_string(kMostPoseSamples) + " path samples";
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left 3 samples fit, so a count of 4 is refused here, while a count of 3 passes and its 4
    // spare bytes fail the at_end test.
    if (count > in.left() / kPoseSampleBytes) return std::to_string(count) + " path samples in " + std::to_string(in.left()) + " bytes";
    for (uint64_t i = 0; i < count; ++i) {
        PoseSample sample;
        bool finite = read_finite(in, sample.time_s);
        for (int k = 0; k < 3; ++k) finite = read_finite(in, sample.position[k]) && finite;
        finite = read_finite(in, sample.rotation.w) && finite;
        finite = read_finite(in, sample.rotation.x) && finite;
        finite = read_finite(in, sample.rotation.y) && finite;
        finite = read_finite(in, sample.rotation.z) && finite;
        if (!finite) return "path sample " + std::to_string(i + 1) + " is not a finite number";
        // The track itself refuses a sample whose time does not advance, so times in a decoded
        // track strictly increase.
        if (!replay.vehicle_track.add(sample)) return "path sample " + std::to_string(i + 1) + " is not later than the one before";
    }
    return in.at_end() ? "" : "the path does not fill its section";
}

void encode_ending(ByteWriter& out, const RunOutcome& ending) {
    out.u8(static_cast<uint8_t>(ending.ending));
    out.u8(static_cast<uint8_t>(ending.level_number));
    out.u8(static_cast<uint8_t>(ending.stars));
    out.f32(ending.seconds_left);
    out.u32(static_cast<uint32_t>(ending.points));
    write_vec3(out, ending.bus_position);
}

std::string decode_ending(ByteReader& in, Replay& replay) {
    RunOutcome& ending = replay.ending;
    // Held as a plain byte until it is known to name an ending, so no RunEnding outside the list
    // is stored.
    const uint8_t kind = in.u8();
    ending.level_number = in.u8();
    ending.stars = in.u8();
    ending.seconds_left = in.f32();
    ending.points = static_cast<int32_t>(in.u32());
    bool finite = true;
    // The read stands left of the && so that it happens even after a bad coordinate. The other way
    // round, the rest would stay unread and the at_end test would blame the section's length
    // instead.
    for (int k = 0; k < 3; ++k) finite = read_finite(in, ending.bus_position[k]) && finite;
    if (!in.at_end()) return "the ending does not fill its section";
    // This takes `left` to be the highest value of RunEnding; an ending added after it would be
    // refused until this bound moves.
    if (kind > static_cast<uint8_t>(RunEnding::left)) return "an ending of unknown kind " + std::to_string(kind);
    ending.ending = static_cast<RunEnding>(kind);
    // Levels count from 1 here but from 0 in decode_meta, so 10 is valid as a level number and
    // refused as a level index.
    if (ending.level_number < 1 || ending.level_number > kLevelCount) return "the ending's level is not 1 to 10";
    if (ending.stars > 3) return "the ending has more than 3 stars";
    // The time left need only be finite; a negative one is accepted.
    if (!std::isfinite(ending.seconds_left) || !finite) return "the ending's time left or bus position is not a finite number";
    return "";
}

}  // namespace replay_sections
