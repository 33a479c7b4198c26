#pragma once
// What a level file may be before it is parsed at all: a regular file of bounded size, read
// without blocking, and text nested no deeper than the parser can follow without running out of
// stack. Each refusal is one short reason.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kLevelFileMaxBytes = 1 << 20;  // shipped levels are a few kilobytes
inline constexpr int kLevelFileMaxNesting = 64;        // tables, arrays and dotted keys, all told

// The file's text, or nullopt with `reason` ("a FIFO, not a regular file", "2000000 bytes, ...").
// Never blocks: a FIFO or a device is refused before a byte is read.
std::optional<std::string> read_level_text(const std::filesystem::path& path, std::string& reason);

struct TextPlace {
    int line = 1;
    int column = 1;
};
// Where the text first nests deeper than `limit`, or nullopt. Strings and comments are skipped.
std::optional<TextPlace> first_too_deep(std::string_view text, int limit);
