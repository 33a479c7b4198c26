#pragma once
// Reading the runner's script a line at a time: a bounded length, control bytes found, comments
// taken off.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

// No script line is longer; an endless stream without line ends is refused, not held in memory.
inline constexpr size_t kLongestScriptLine = 4096;

// One line of at most kLongestScriptLine bytes (its end, or the stream's, not kept). False at the
// end of the stream, or when reading was interrupted (a stop signal); `too_long` when it overran.
bool read_script_line(std::istream& in, std::string& line, bool& too_long);
// The first control byte (other than a tab or a carriage return), if any: script lines are plain text.
std::optional<unsigned char> control_byte(const std::string& line);
// The line less a comment: `#` starts one outside double quotes.
std::string without_comment(const std::string& line);
