/*
 * Turns typed text into numbers, or nullopt when any part of the text does not belong to the
 * number. Integers go to from_chars and are then held to the caller's range. Floats pass a grammar
 * check first, because strtod alone would also take hex, infinities, leading spaces and trailing
 * text.
 */
#include "app/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
bool is_plain_decimal(std::string_view text) {
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
    // not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<int64_t> parse_whole_int(std::string_view text, int64_t low, int64_t high) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so for "12a" end falls short; a value
    // beyond int64_t sets error.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<float> parse_whole_float(std::string_view text) {
    if (!is_plain_decimal(text)) return std::nullopt;
    const std::string copy(text);  // strtod needs the terminating NUL
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && std::abs(value) > 1.0) return std::nullopt;  // overflow; underflow reads as 0
    // 1e39 is finite as a double but above the float maximum, about 3.4e38, so it is refused
    // before the narrowing cast.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::string int_range_text(int64_t low, int64_t high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}
