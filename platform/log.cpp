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
void write_line(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
}  // namespace

void log_debug(std::string_view line) {
    if (debug_sink()) debug_sink()(line);
    else write_line(stdout, line);
}

void log_error(std::string_view line) {
    if (error_sink()) error_sink()(line);
    else write_line(stderr, line);
}

LogSink set_debug_sink(LogSink sink) { return std::exchange(debug_sink(), std::move(sink)); }
LogSink set_error_sink(LogSink sink) { return std::exchange(error_sink(), std::move(sink)); }

std::string format_float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
