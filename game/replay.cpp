/*
 * Packs a replay into a checksummed file of tagged sections and reads it back, answering malformed
 * input with an error text. encode_replay builds the body first, because the header carries its
 * length and checksum. decode_replay checks the header against the bytes present, then decode_body
 * hands each section to its decoder. read_replay and write_replay put file access around these
 * two.
 */
#include "game/replay.h"

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include "game/replay_sections.h"
#include "platform/files.h"
#include "platform/log.h"

// The file: a header of 28 bytes, then its sections one after another (docs/replay_format.md).
//   "BDRP", format version u32, body length u64, body checksum u64 (FNV-1a), section count u32
// A section: a four-letter tag, its length u32, its bytes. A tag starting with a capital letter
// must be understood; one starting with a small letter may be skipped by a reader that does not
// know it.
namespace {
using namespace replay_sections;

constexpr std::array<uint8_t, 4> kMagic{'B', 'D', 'R', 'P'};
// 4 + 4 + 8 + 8 + 4 bytes; decode_replay cuts the body off at this offset, so it must change with
// the header's fields.
constexpr size_t kHeaderBytes = 28;
constexpr uint32_t kMostSections = 64;

using Tag = std::array<char, 4>;
using Decoder = std::string (*)(ByteReader&, Replay&);

struct Section {
    Tag tag;
    Decoder decode;
    bool required;
};

// encode_replay picks these tags by index, so a reordering here must be matched there. Only POSE
// may be absent when reading, though encode_replay writes it each time.
constexpr std::array<Section, 5> kSections{{
    {{'M', 'E', 'T', 'A'}, decode_meta, true},
    {{'S', 'T', 'O', 'R'}, decode_store, true},
    {{'I', 'N', 'P', 'T'}, decode_frames, true},
    {{'P', 'O', 'S', 'E'}, decode_track, false},
    {{'E', 'N', 'D', 'S'}, decode_ending, true},
}};

std::string tag_text(const Tag& tag) {
    std::string text;
    for (const char c : tag) text += c >= 0x20 && c < 0x7f ? std::string(1, c) : "?";
    return text;
}

// Encodes into a separate writer first, since the length goes before the bytes.
void add_section(ByteWriter& out, const Tag& tag, const std::function<void(ByteWriter&)>& encode) {
    ByteWriter body;
    encode(body);
    for (const char c : tag) out.u8(static_cast<uint8_t>(c));
    out.u32(static_cast<uint32_t>(body.size()));
    out.raw(body.bytes());
}

// Reads the sections of a checked body; empty on success.
std::string decode_body(ByteReader& in, uint32_t section_count, Replay& replay) {
    std::array<bool, kSections.size()> seen{};
    for (uint32_t i = 0; i < section_count; ++i) {
        Tag tag{};
        for (char& c : tag) c = static_cast<char>(in.u8());
        const uint32_t length = in.u32();
        // Tested before the bytes are taken: a section claiming 100 bytes with 20 left is refused
        // here.
        if (!in.ok() || length > in.left()) return "section " + std::to_string(i + 1) + " runs past the end of the file";
        // The decoder sees only its own section's bytes, so it cannot read on into the next one.
        ByteReader section(in.take(length));
        const auto known = std::find_if(kSections.begin(), kSections.end(), [&](const Section& s) { return s.tag == tag; });
        if (known == kSections.end()) {
            // Its bytes are already taken, so the loop goes on at the next tag. Skipped sections
            // are not marked as seen and may repeat.
            if (tag[0] >= 'a' && tag[0] <= 'z') continue;  // may be skipped
            return "an unknown section \"" + tag_text(tag) + "\" that must be understood";
        }
        const size_t index = static_cast<size_t>(known - kSections.begin());
        if (seen[index]) return "two \"" + tag_text(tag) + "\" sections";
        seen[index] = true;
        if (std::string error = known->decode(section, replay); !error.empty()) return tag_text(tag) + ": " + error;
    }
    // Catches a section count lower than the number of sections present.
    if (!in.at_end()) return "bytes after the last section";
    for (size_t k = 0; k < kSections.size(); ++k)
        if (kSections[k].required && !seen[k]) return "no \"" + tag_text(kSections[k].tag) + "\" section";
    return "";
}
}  // namespace

std::vector<uint8_t> encode_replay(const Replay& replay) {
    ByteWriter body;
    add_section(body, kSections[0].tag, [&](ByteWriter& out) { encode_meta(out, replay); });
    add_section(body, kSections[1].tag, [&](ByteWriter& out) { encode_store(out, replay); });
    add_section(body, kSections[2].tag, [&](ByteWriter& out) { encode_frames(out, replay.frames); });
    add_section(body, kSections[3].tag, [&](ByteWriter& out) { encode_track(out, replay.vehicle_track); });
    add_section(body, kSections[4].tag, [&](ByteWriter& out) { encode_ending(out, replay.ending); });
    ByteWriter file;
    file.reserve(kHeaderBytes + body.size());
    file.raw(kMagic);
    file.u32(replay.format_version);
    file.u64(body.size());
    file.u64(fnv1a_64(body.bytes()));
    file.u32(static_cast<uint32_t>(kSections.size()));
    file.raw(body.bytes());
    return file.take();
}

ReplayRead decode_replay(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    const std::span<const uint8_t> magic = in.take(kMagic.size());
    // The length test is needed first, because std::equal holds for an empty span.
    if (!in.ok() || !std::equal(magic.begin(), magic.end(), kMagic.begin())) return {{}, "not a replay file"};
    const uint32_t version = in.u32();
    const uint64_t length = in.u64();
    const uint64_t checksum = in.u64();
    const uint32_t section_count = in.u32();
    if (!in.ok()) return {{}, "the replay's header is cut short"};
    // Comes before the length and checksum tests, so a file of another version is reported as that
    // and not as damaged.
    if (version != Replay::kFormatVersion)
        return {{}, "replay format version " + std::to_string(version) + "; this game reads version " +
                        std::to_string(Replay::kFormatVersion)};
    // A 100-byte file must state 72 here; the stated length is only compared, never used to size
    // anything.
    if (length != in.left())
        return {{}, "the replay is " + std::to_string(in.left()) + " bytes after its header, not the " +
                        std::to_string(length) + " it says (cut short or added to)"};
    const std::span<const uint8_t> body = bytes.subspan(kHeaderBytes);
    // Covers the body alone. The section count lies in the header, outside the checksum, so it
    // gets its own limit next and decode_body holds it against the bytes.
    if (fnv1a_64(body) != checksum) return {{}, "the replay's checksum does not match (damaged)"};
    if (section_count > kMostSections) return {{}, "the replay says it has " + std::to_string(section_count) + " sections"};
    Replay replay;
    replay.format_version = version;
    ByteReader sections(body);
    // A failure drops the partly filled replay, so the caller gets either a whole one or none.
    if (std::string error = decode_body(sections, section_count, replay); !error.empty()) return {{}, error};
    return {std::move(replay), ""};
}

ReplayRead read_replay(const std::string& path) {
    const std::string name = escape_text(path);
    struct stat info {};
    // Looks at the path before opening it, as opening a named pipe could block.
    if (::stat(path.c_str(), &info) != 0) return {{}, name + ": cannot be read"};
    if (!S_ISREG(info.st_mode)) return {{}, name + ": is " + kind_of_file(info.st_mode) + ", not a replay"};
    if (static_cast<uint64_t>(info.st_size) > kLargestReplayFile)
        return {{}, name + ": larger than a replay can be (" + std::to_string(kLargestReplayFile >> 20) + " MiB)"};
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    // Catches a file that failed to open; reading through the buffer iterators does not set the
    // stream's flags at the end.
    if (!file.good() && !file.eof()) return {{}, name + ": cannot be read"};
    ReplayRead read = decode_replay(bytes);
    // decode_replay knows no path, so the name is put in front here.
    if (!read.replay) read.error = name + ": " + read.error;
    return read;
}

bool write_replay(const std::string& path, const Replay& replay, std::string& error) {
    // Needed for the call but dropped afterwards; callers get only the text in error.
    int error_number = 0;
    return write_file_whole(path, encode_replay(replay), true, error, error_number);
}

// Shares its hash function with the body checksum, so changing fnv1a_64 alters both.
uint64_t level_file_hash(std::span<const uint8_t> bytes) { return fnv1a_64(bytes); }
