#pragma once
// Numbers typed on the command line or in a runner script: the whole text must be the number, in
// plain decimal (no hex, no infinities, no trailing letters or bytes), and in range.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal integer in [low, high], or nullopt.
std::optional<int64_t> parse_whole_int(std::string_view text, int64_t low, int64_t high);
// A decimal number ("12", "-0.5", "1e-3") that fits a finite float, or nullopt.
std::optional<float> parse_whole_float(std::string_view text);
// "a whole number from LOW to HIGH" or "a number", for error lines.
std::string int_range_text(int64_t low, int64_t high);
