/*
 * Sends log lines to a replaceable sink or, when none is set, to stdout or stderr, and turns
 * floats and foreign text into a form fit for one line. The quiet flag is tested before the sink,
 * so a quiet thread's lines reach neither. The two public escape functions share one routine and
 * differ only in how they treat quotes and backslashes.
 */
#include "platform/log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
// A static inside the function is built on first use, so logging also works while other static
// objects are still being constructed.
LogSink& debug_sink() {
    static LogSink sink;
    return sink;
}
LogSink& error_sink() {
    static LogSink sink;
    return sink;
}
thread_local bool t_quiet = false;

void write_line(std::FILE* stream, std::string_view line) {
    // Written by length, since a string_view need not end in a zero byte.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
}  // namespace

void log_debug(std::string_view line) {
    if (t_quiet) return;
    if (debug_sink()) debug_sink()(line);
    else write_line(stdout, line);
}

void log_error(std::string_view line) {
    if (t_quiet) return;
    if (error_sink()) error_sink()(line);
    else write_line(stderr, line);
}

LogSink set_debug_sink(LogSink sink) { return std::exchange(debug_sink(), std::move(sink)); }
LogSink set_error_sink(LogSink sink) { return std::exchange(error_sink(), std::move(sink)); }

// Keeping the earlier value lets these nest: the inner one restores true, and only the outermost
// turns logging back on.
QuietLog::QuietLog() : was_quiet_(std::exchange(t_quiet, true)) {}
QuietLog::~QuietLog() { t_quiet = was_quiet_; }

std::string format_float(float value) {
    // NaN and the infinities are handled first because to_chars would spell them "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars adds no terminating zero; result.ptr marks the end of the text.
    return std::string(buffer, result.ptr);
}

// A space (0x20) counts too, so quote_if_needed puts "a b" in quotes although escaping leaves it
// unchanged.
bool needs_escape(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x21 || c >= 0x7f || c == '"' || c == '\\') return true;
    // Empty text needs quotes, or it would vanish from the line.
    return text.empty();
}

namespace {

// The length of the well-formed UTF-8 character at `at`, or 0 for a byte that starts none. C1
// controls (U+0080 to U+009F) count as none: a terminal obeys some of them as commands.
size_t utf8_length(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    // Continuation bytes (0x80 to 0xbf) cannot lead, and 0xc0 and 0xc1 could only begin overlong
    // forms, so they get 0.
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xc0) != 0x80) return 0;
    const unsigned char next = byte(1);
    // These leads narrow the second byte's range; the 0xf4 case rejects values above U+10FFFF.
    const bool overlong_or_surrogate = (lead == 0xe0 && next < 0xa0) || (lead == 0xed && next >= 0xa0) ||
                                       (lead == 0xf0 && next < 0x90) || (lead == 0xf4 && next >= 0x90);
    if (overlong_or_surrogate || (lead == 0xc2 && next < 0xa0)) return 0;
    return length;
}

std::string escaped(std::string_view text, bool escape_quotes) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const size_t length = utf8_length(text, i)) {
                out.append(text.substr(i, length));
                // The loop's own ++i supplies the last step. A byte that is not well formed falls
                // through instead and is escaped alone: C2 9B becomes \xc2\x9b.
                i += length - 1;
                continue;
            }
        }
        switch (c) {
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '\\':
        case '"':
            if (escape_quotes) out += '\\';
            out += static_cast<char>(c);
            continue;
        default:
            break;
        }
        if (c < 0x20 || c >= 0x7f) {
            // Backslash, x, two hex digits and the terminating zero.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string escape_text(std::string_view text) { return escaped(text, true); }

std::string escape_controls(std::string_view text) { return escaped(text, false); }

std::string quote_if_needed(std::string_view text) {
    return needs_escape(text) ? "\"" + escape_text(text) + "\"" : std::string(text);
}
