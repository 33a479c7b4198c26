#pragma once
// Little-endian bytes for the game's own file formats: a writer that appends, and a reader that
// checks every size before it reads and, once anything was short or out of range, stays failed
// (every later read gives zero), so a decoder checks once at the end of each part.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u32(uint32_t value);
    void u64(uint64_t value);
    void f32(float value);
    void f64(double value);
    // Unsigned LEB128: seven bits a byte, low first, the top bit set on all but the last.
    void varint(uint64_t value);
    // A varint length, then the bytes.
    void text(const std::string& value);
    void raw(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Overwrites four bytes at `at` (a length written once what it counts is known).
    void patch_u32(size_t at, uint32_t value);

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }
    void reserve(size_t count) { bytes_.reserve(count); }
    void clear() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t u8();
    uint32_t u32();
    uint64_t u64();
    float f32();
    double f64();
    // At most ten bytes; a longer one, or one past 64 bits, fails the reader.
    uint64_t varint();
    // A varint, failing the reader above `most`.
    uint64_t count(uint64_t most);
    // A text of at most `most` bytes.
    std::string text(size_t most);
    // The next `count` bytes, or an empty span (and a failed reader) when fewer are left.
    std::span<const uint8_t> take(size_t count);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    size_t left() const { return ok_ ? bytes_.size() - at_ : 0; }
    bool at_end() const { return ok_ && at_ == bytes_.size(); }

private:
    bool has(size_t count);

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// 64-bit FNV-1a: a quick check that bytes came through unchanged (not a defence against a forger).
uint64_t fnv1a_64(std::span<const uint8_t> bytes);
