#pragma once
// Two kinds of lines leave the engine:
//  - the game's debug log (what behaviours print), which the headless runner writes to stdout unchanged;
//  - engine diagnostics (a missing lookup, a corrupt store, a bad binding), one clear line each, to stderr.
// Both go through swappable sinks so tests can capture them.
#include <functional>
#include <string>
#include <string_view>

using LogSink = std::function<void(std::string_view)>;

void log_debug(std::string_view line);
void log_error(std::string_view line);

// Replaces a sink and returns the previous one; an empty sink restores the default stream.
LogSink set_debug_sink(LogSink sink);
LogSink set_error_sink(LogSink sink);

// While one lives, lines logged on this thread are dropped: a trial run whose lines mean nothing
// to the player. Other threads (the store's writer) log as ever.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool was_quiet_;
};

// The shortest text that reads back as exactly this float ("1000", "0.5", "-12.5", "nan").
std::string format_float(float value);

// The text with control bytes (and backslashes and double quotes) written as C escapes, so one
// line of foreign text stays one readable line: "a\nb" becomes a\nb with a real backslash. Bytes
// that are not well-formed UTF-8, and C1 controls, are escaped as \xNN too.
std::string escape_text(std::string_view text);
// The same, leaving backslashes and double quotes as they are: for messages that quote on purpose.
std::string escape_controls(std::string_view text);
// True when the text holds anything but printable ASCII without quotes or backslashes.
bool needs_escape(std::string_view text);
// `text` as is when it needs no escape, else "escaped" in double quotes.
std::string quote_if_needed(std::string_view text);
