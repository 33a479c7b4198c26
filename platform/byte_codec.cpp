/*
 * Encodes numbers and text as little-endian bytes and decodes them again. The writer appends to
 * one growing vector; the reader moves a position through a span it does not own. The reads pass
 * through has, directly or by way of u8 or take, so a short input leaves the position where it was
 * and clears ok_. Nothing here sets ok_ back to true.
 */
#include "platform/byte_codec.h"

#include <bit>

void ByteWriter::u32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::u64(uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
void ByteWriter::f64(double value) { u64(std::bit_cast<uint64_t>(value)); }

// 300 becomes 0xAC 0x02: the low seven bits, 0x2C, go out with the top bit set, then 300 >> 7 = 2
// ends it. Zero still writes one byte.
void ByteWriter::varint(uint64_t value) {
    while (value >= 0x80) {
        bytes_.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::text(const std::string& value) {
    varint(value.size());
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

// The four bytes must already be in the buffer, since nothing is appended here.
void ByteWriter::patch_u32(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool ByteReader::has(size_t count) {
    // Subtracting keeps a huge count from wrapping, as at_ + count could; at_ never passes the
    // size.
    if (ok_ && bytes_.size() - at_ >= count) return true;
    ok_ = false;
    return false;
}

uint8_t ByteReader::u8() { return has(1) ? bytes_[at_++] : 0; }

uint32_t ByteReader::u32() {
    if (!has(4)) return 0;
    uint32_t value = 0;
    // Widened before the shift, because a byte promoted to int could reach the sign bit at 24.
    for (int i = 0; i < 4; ++i) value |= uint32_t(bytes_[at_++]) << (8 * i);
    return value;
}

uint64_t ByteReader::u64() {
    if (!has(8)) return 0;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t(bytes_[at_++]) << (8 * i);
    return value;
}

float ByteReader::f32() { return std::bit_cast<float>(u32()); }
double ByteReader::f64() { return std::bit_cast<double>(u64()); }

uint64_t ByteReader::varint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t byte = u8();
        if (!ok_) return 0;
        // The tenth byte holds only the top bit of a 64-bit value.
        if (shift == 63 && byte > 1) break;
        value |= uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return value;
    }
    ok_ = false;
    return 0;
}

uint64_t ByteReader::count(uint64_t most) {
    const uint64_t value = varint();
    if (value <= most) return value;
    ok_ = false;
    return 0;
}

// The length is checked against `most` before any bytes are taken or copied.
std::string ByteReader::text(size_t most) {
    const std::span<const uint8_t> bytes = take(count(most));
    return ok_ ? std::string(bytes.begin(), bytes.end()) : std::string();
}

std::span<const uint8_t> ByteReader::take(size_t count) {
    if (!has(count)) return {};
    const std::span<const uint8_t> bytes = bytes_.subspan(at_, count);
    at_ += count;
    return bytes;
}

uint64_t fnv1a_64(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}
