#include "platform/log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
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

QuietLog::QuietLog() : was_quiet_(std::exchange(t_quiet, true)) {}
QuietLog::~QuietLog() { t_quiet = was_quiet_; }

std::string format_float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool needs_escape(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x21 || c >= 0x7f || c == '"' || c == '\\') return true;
    return text.empty();
}

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string quote_if_needed(std::string_view text) {
    return needs_escape(text) ? "\"" + escape_text(text) + "\"" : std::string(text);
}
