/*
 * Splits script input into bounded lines and offers checks on a single line.
 */
#include "app/script_lines.h"

bool read_script_line(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        // A line of exactly 4096 bytes passes if its end follows; one more byte sets the flag.
        if (line.size() == kLongestScriptLine) {
            too_long = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

std::optional<unsigned char> control_byte(const std::string& line) {
    // Unsigned, so bytes from 0x80 up are not negative and mistaken for control bytes.
    for (unsigned char c : line)
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return c;
    return std::nullopt;
}

std::string without_comment(const std::string& line) {
    bool in_quotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') in_quotes = !in_quotes;
        if (line[i] == '#' && !in_quotes) return line.substr(0, i);
    }
    return line;
}
