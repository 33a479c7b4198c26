#pragma once
// The sections of a replay file, each encoded and decoded on its own (docs/replay_format.md).
// A decoder reads from a reader holding exactly its section's bytes and leaves the reader failed
// with a reason when anything is out of range; the caller turns that into the file's one line.
#include <string>

#include "game/replay.h"
#include "platform/byte_codec.h"

namespace replay_sections {

// Limits every decoder holds a file to before it allocates or trusts a value.
inline constexpr uint64_t kMostFrames = 1000000;        // 4.6 hours at 60 frames a second
inline constexpr uint64_t kMostStoreEntries = 10000;
inline constexpr uint64_t kMostPoseSamples = 1000000;
inline constexpr size_t kLongestKey = 4096;
inline constexpr size_t kLongestLevelFile = 4096;
inline constexpr size_t kLongestVersion = 64;

void encode_meta(ByteWriter& out, const Replay& replay);
void encode_store(ByteWriter& out, const Replay& replay);
void encode_frames(ByteWriter& out, const std::vector<ReplayFrame>& frames);
void encode_track(ByteWriter& out, const PoseTrack& track);
void encode_ending(ByteWriter& out, const RunOutcome& ending);

// Each returns an empty text on success, else what was wrong.
std::string decode_meta(ByteReader& in, Replay& replay);
std::string decode_store(ByteReader& in, Replay& replay);
std::string decode_frames(ByteReader& in, Replay& replay);
std::string decode_track(ByteReader& in, Replay& replay);
std::string decode_ending(ByteReader& in, Replay& replay);

}  // namespace replay_sections
