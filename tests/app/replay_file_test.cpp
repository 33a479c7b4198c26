// A replay file reads back as written, and anything else, cut short, damaged, of another format
// version, claiming counts it cannot hold, or plain noise, is one line and no crash. A replay of
// another game version or of a level file changed since is refused in one line too.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "app/replay_run.h"
#include "game/replay.h"
#include "tests/support/test_support.h"

namespace {

// One small sample replay feeds the tests, which encode it, spoil the bytes in a chosen way and
// check what the decoder answers. The helpers below rebuild a file with a matching length and
// checksum, so that damage inside a section gets past the header checks and reaches the code that
// reads sections. A refusal must come as an error text without a newline and no replay. The last
// tests go through real files, first for reading and writing and then for the checks on game
// version and level file.
Replay sample_replay() {
    Replay replay;
    replay.game_version = "1.0.0";
    replay.level_file = "level04.toml";
    replay.level_hash = 0x0123456789abcdefull;
    replay.level_index = 3;
    replay.bus = 2;
    replay.clock = {12.5, 12.48, 13.0, 0.004, 1.0f, 750};
    // Covers an int, a float and a negative value, plus a key with quotes and a newline, which
    // breaks any encoding that relies on delimiters.
    replay.store = {{"CurrentLevel", false, 3, 0.0f}, {"Time", true, 0, 12.48f}, {"odd \"key\"\n", false, -7, 0.0f}};
    replay.frames = {{1.0f / 60.0f, {}, false, 0, {{ReplayEvent::Kind::press, "Canvas/OkButton"}}},
                     {1.0f / 60.0f, {1.0f, 0.25f, false, false}, true, 4, {}}};
    replay.vehicle_track.add({0.0f, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    replay.vehicle_track.add({0.1f, {1.5f, 0.0f, 2.5f}, quat_from_euler_deg({0.0f, 10.0f, 0.0f})});
    replay.ending = {RunEnding::complete, 4, 3, 31.5f, 2400, {10.0f, 0.5f, -3.0f}};
    return replay;
}

// Writes the lowest byte first, so 2 becomes 02 00 00 00. It overwrites in place and never grows
// the vector: `at` + 4 must not exceed its size.
void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// The same for eight bytes: `at` + 8 must not exceed the size.
void put_u64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A well-formed header over `body` (its length and checksum right), with `sections` sections.
std::vector<uint8_t> file_with_body(const std::vector<uint8_t>& body, uint32_t sections) {
    std::vector<uint8_t> bytes{'B', 'D', 'R', 'P'};
    // Makes room before the fields are put in place: version at 4, body length at 8, checksum at
    // 16 and section count at 24, which ends the header at 28. The body starts there.
    bytes.resize(28);
    put_u32(bytes, 4, Replay::kFormatVersion);
    put_u64(bytes, 8, body.size());
    put_u64(bytes, 16, fnv1a_64(body));
    // Taken as given and not checked against the body, which lets a test claim sections that are
    // not there.
    put_u32(bytes, 24, sections);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The sample's body with one section's bytes replaced (or a section added at the end).
std::vector<uint8_t> with_section(const std::string& tag, const std::vector<uint8_t>& payload, bool add = false) {
    const std::vector<uint8_t> good = encode_replay(sample_replay());
    // Skips the 28 header bytes. The reader looks into `good`, which therefore has to live as long
    // as the loop below.
    ByteReader in(std::span<const uint8_t>(good).subspan(28));
    ByteWriter body;
    uint32_t count = 0;
    // A section is a four-letter tag, a 32-bit payload length and the payload. Counting here keeps
    // the header's section count right for both replacing and adding.
    auto write = [&](const std::string& name, std::span<const uint8_t> bytes) {
        for (char c : name) body.u8(static_cast<uint8_t>(c));
        body.u32(static_cast<uint32_t>(bytes.size()));
        body.raw(bytes);
        ++count;
    };
    while (!in.at_end()) {
        std::string name;
        for (int i = 0; i < 4; ++i) name += static_cast<char>(in.u8());
        const std::span<const uint8_t> bytes = in.take(in.u32());
        // When adding, the sample's own sections all pass through unchanged, so adding a tag it
        // already has produces a duplicate.
        write(name, name == tag && !add ? std::span<const uint8_t>(payload) : bytes);
    }
    if (add) write(tag, payload);
    // Builds a new header, since the old length and checksum no longer fit the changed body.
    return file_with_body(body.bytes(), count);
}

// An ending section: its kind and level as given, the rest zero.
std::vector<uint8_t> ending_bytes(uint8_t kind, uint8_t level) {
    // Long enough for a complete ending, so a bad kind or level is what gets refused. The case of
    // a too short ending passes two bytes of its own.
    std::vector<uint8_t> bytes(23, 0);
    bytes[0] = kind;
    bytes[1] = level;
    return bytes;
}

// As a whole section payload this is a count with nothing behind it, the cheapest way to claim
// more entries than the bytes can hold.
std::vector<uint8_t> varint_bytes(uint64_t value) {
    ByteWriter out;
    out.varint(value);
    return out.take();
}

TEST(ReplayFile, ReadsBackEverythingWritten) {
    const Replay written = sample_replay();
    const ReplayRead read = decode_replay(encode_replay(written));
    // Stops the test here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& r = *read.replay;
    EXPECT_EQ(r.game_version, written.game_version);
    EXPECT_EQ(r.level_file, written.level_file);
    EXPECT_EQ(r.level_hash, written.level_hash);
    EXPECT_EQ(r.level_index, 3);
    EXPECT_EQ(r.bus, 2);
    // Exact comparison on purpose: the clock's doubles must come back without rounding.
    EXPECT_EQ(r.clock.game_time_s, 12.5);
    EXPECT_EQ(r.clock.physics_owed_s, 0.004);
    EXPECT_EQ(r.clock.frame, 750u);
    ASSERT_EQ(r.store.size(), 3u);
    EXPECT_EQ(r.store[2].key, "odd \"key\"\n");
    EXPECT_EQ(r.store[2].int_value, -7);
    EXPECT_FLOAT_EQ(r.store[1].float_value, 12.48f);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].events[0].button_path, "Canvas/OkButton");
    EXPECT_TRUE(r.frames[1].autopilot_on);
    ASSERT_EQ(r.vehicle_track.samples().size(), 2u);
    // Compared with the rotation the written track holds, not with the 10 degrees given to it, so
    // the check is about the file alone.
    EXPECT_EQ(r.vehicle_track.samples()[1].rotation, written.vehicle_track.samples()[1].rotation);
    EXPECT_EQ(r.ending, written.ending);
}

TEST(ReplayFile, AHostileFileIsOneLineAndNoCrash) {
    const std::vector<uint8_t> good = encode_replay(sample_replay());
    std::vector<uint8_t> other_version = good;
    // The checksum covers the body and not the header, so the version can be changed without also
    // causing a checksum error.
    put_u32(other_version, 4, 2);
    std::vector<uint8_t> damaged = good;
    // Byte 40 lies 12 bytes into the body, and flipping one bit there leaves the length right and
    // the checksum wrong.
    damaged[40] ^= 1;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // Several cases come in pairs that tell two checks apart. A frame count of 2^40 breaks the cap
    // of 1,000,000, while 900,000 is under it and fails because no bytes follow. A 64-bit varint
    // needs at most ten bytes of seven bits, so eleven bytes of 0xff never end properly. The store
    // key claims 127 bytes with one present. The sample already has an ENDS section, so adding
    // another makes two.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a replay file"},
        {"another format", {'P', 'K', 3, 4, 0, 0, 0, 0}, "not a replay file"},
        {"a cut header", std::vector<uint8_t>(good.begin(), good.begin() + 20), "header is cut short"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 5), "cut short"},
        {"added to", longer, "added to"},
        {"wrong version", other_version, "format version 2; this game reads version 1"},
        {"damaged", damaged, "checksum"},
        {"huge section count", file_with_body({}, 0xffffffffu), "sections"},
        {"a section longer than the file", file_with_body({'M', 'E', 'T', 'A', 0xff, 0xff, 0xff, 0x7f}, 1), "runs past"},
        {"huge frame count", with_section("INPT", varint_bytes(1ull << 40)), "more than 1000000 frames"},
        {"more frames than bytes", with_section("INPT", varint_bytes(900000)), "900000 frames in 0 bytes"},
        {"huge store count", with_section("STOR", varint_bytes(~0ull >> 1)), "more than 10000 store values"},
        {"huge path count", with_section("POSE", varint_bytes(500000)), "path samples in 0 bytes"},
        {"an overlong varint", with_section("STOR", std::vector<uint8_t>(11, 0xff)), "store values"},
        {"a store key longer than its section", with_section("STOR", {1, 0x7f, 'a'}), "runs past"},
        {"an unknown section that matters", with_section("XTRA", {1, 2, 3}, true), "unknown section \"XTRA\""},
        {"two of one section", with_section("ENDS", ending_bytes(1, 4), true),
         "two \"ENDS\""},
        {"an ending of unknown kind", with_section("ENDS", ending_bytes(9, 4)),
         "unknown kind 9"},
        {"a level out of range", with_section("ENDS", ending_bytes(1, 11)),
         "1 to 10"},
        {"a short ending", with_section("ENDS", {1, 4}), "does not fill"},
    };
    for (const auto& c : cases) {
        const ReplayRead read = decode_replay(c.bytes);
        EXPECT_FALSE(read.replay) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name;
    }
    // The same payload as the XTRA case above, which is refused: the letter case of the tag alone
    // decides.
    const ReplayRead skipped = decode_replay(with_section("note", {1, 2, 3}, true));
    EXPECT_TRUE(skipped.replay) << "a section named in small letters may be skipped: " << skipped.error;
}

// Noise, and noise behind a header whose length and checksum are right (so the sections are read).
TEST(ReplayFile, RandomBytesNeverCrashTheReader) {
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(27);
    const std::vector<uint8_t> good = encode_replay(sample_replay());
    for (int round = 0; round < 2000; ++round) {
        // From 0 to 299 bytes, so an empty file comes up as well.
        std::vector<uint8_t> bytes(random() % 300);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        // The sample's body without its header. Up to three bytes change, which leaves most of its
        // structure intact and takes the reader deeper than pure noise does.
        std::vector<uint8_t> flipped(good.begin() + 28, good.end());
        for (int flips = 0; flips < 3; ++flips) flipped[random() % flipped.size()] = static_cast<uint8_t>(random());
        for (const std::vector<uint8_t>& file : {bytes, file_with_body(bytes, random() % 8), file_with_body(flipped, 5)}) {
            const ReplayRead read = decode_replay(file);
            // Exactly one of the two must be there, a replay or an error. Success is allowed, as a
            // changed byte may still form a valid value.
            EXPECT_NE(read.replay.has_value(), !read.error.empty());
            EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
        }
    }
}

TEST(ReplayFile, ReadingAPathThatIsNoReplayIsOneLine) {
    TempDir dir;
    const std::string big = dir.file("big.replay");
    // resize_file needs an existing file, so an empty one is created first. It then grows to one
    // byte over the limit.
    std::ofstream(big).close();
    std::filesystem::resize_file(big, kLargestReplayFile + 1);
    for (const std::string& path : {dir.path(), dir.file("missing.replay"), big}) {
        const ReplayRead read = read_replay(path);
        EXPECT_FALSE(read.replay) << path;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    }
    std::string error;
    ASSERT_TRUE(write_replay(dir.file("run.replay"), sample_replay(), error)) << error;
    EXPECT_TRUE(read_replay(dir.file("run.replay")).replay);
}

TEST(ReplayFile, AnotherGameVersionOrAChangedLevelFileIsRefusedInOneLine) {
    TempDir dir;
    const std::string level = dir.file("my_level.toml");
    std::ofstream(level) << "theme = \"grass\"\n";
    Replay replay = sample_replay();
    replay.level_file = level;
    std::ifstream in(level, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Hashes the bytes as they lie on disk, which is why the file is read in binary mode.
    replay.level_hash = level_file_hash(bytes);
    // An empty text means the replay is accepted, which shows that the refusals below come from
    // the one thing changed each time.
    EXPECT_EQ(replay_refusal(replay, "run.replay", "1.0.0"), "");

    const std::string other_version = replay_refusal(replay, "run.replay", "1.1.0");
    EXPECT_NE(other_version.find("recorded by busdrive 1.0.0; this is busdrive 1.1.0"), std::string::npos) << other_version;
    // A TOML comment changes nothing in the level itself, but the hash is over the file's bytes,
    // so the replay is refused all the same.
    std::ofstream(level, std::ios::app) << "# moved a tree\n";
    const std::string changed = replay_refusal(replay, "run.replay", "1.0.0");
    EXPECT_NE(changed.find("the level file has changed"), std::string::npos) << changed;
    std::filesystem::remove(level);
    EXPECT_NE(replay_refusal(replay, "run.replay", "1.0.0").find("cannot be read"), std::string::npos);
    for (const std::string& line : {other_version, changed}) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // rfind from position 0 can match at the start alone, so this checks that the line begins
        // with the replay's name.
        EXPECT_EQ(line.rfind("run.replay: ", 0), 0u) << line;
    }
}

}  // namespace
