#include "content/level_file_limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

// Reads to the end, at most one byte past the cap (a file that grows while read is refused too).
std::optional<std::string> read_whole(int fd, std::string& reason) {
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) return text;
        text.append(chunk, static_cast<size_t>(got));
        if (text.size() > kLevelFileMaxBytes) {
            reason = "more than " + std::to_string(kLevelFileMaxBytes) + " bytes; a level file may hold at most that";
            return std::nullopt;
        }
    }
}

// Walks the text as the parser will, tracking how deep each key and value reaches: a [table]
// header sets the depth its keys start from, each dot in a key goes one deeper, and each array or
// inline table one deeper again.
class NestingScan {
public:
    NestingScan(std::string_view text, int limit) : text_(text), limit_(limit) {}
    std::optional<TextPlace> run();

private:
    struct Open {
        char bracket;  // '[' an array, '{' an inline table
        int outer_depth;
    };
    TextPlace place() const { return {line_, static_cast<int>(at_ - line_start_) + 1}; }
    bool is_triple(char quote) const { return text_.substr(at_, 3) == std::string(3, quote); }
    void skip_string();
    void next_line();
    std::optional<TextPlace> header();
    std::optional<TextPlace> step(char c);

    std::string_view text_;
    int limit_;
    size_t at_ = 0;
    int line_ = 1;
    size_t line_start_ = 0;
    std::vector<Open> open_;
    int table_depth_ = 0;  // of the last [table] header
    int depth_ = 0;        // where the key or value being read starts
    int dots_ = 0;         // in the key being read
    int value_level_ = 0;  // after "=": the level of the value that starts next
    bool in_key_ = true;
    bool at_line_start_ = true;
};

void NestingScan::skip_string() {
    const char quote = text_[at_];
    const bool multi_line = is_triple(quote);
    at_ += multi_line ? 3 : 1;
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '\\' && quote == '"') {
            at_ += 2;
        } else if (c == quote && (!multi_line || is_triple(quote))) {
            at_ += multi_line ? 3 : 1;
            return;
        } else if (c == '\n') {
            if (!multi_line) return;  // an unclosed string: the parser says so
            next_line();
        } else {
            ++at_;
        }
    }
}

void NestingScan::next_line() {
    ++line_;
    line_start_ = ++at_;
}

// "[a.b.c]" or "[[a.b.c]]": its keys start as deep as its dots go.
std::optional<TextPlace> NestingScan::header() {
    int dots = 0;
    while (at_ < text_.size() && text_[at_] != '\n') {
        const char c = text_[at_];
        if (c == '"' || c == '\'') {
            skip_string();
            continue;
        }
        if (c == ']') break;
        if (c == '.' && ++dots + 1 > limit_) return place();
        ++at_;
    }
    table_depth_ = dots + 1;
    return std::nullopt;
}

// Levels: the root is 0; a key with k dots reaches its container's level + k + 1, and so does
// its value; an array's elements are one level below the array.
std::optional<TextPlace> NestingScan::step(char c) {
    const int value_level = value_level_;  // nonzero right after "="
    value_level_ = 0;
    switch (c) {
    case '.':
        if (in_key_ && depth_ + ++dots_ + 1 > limit_) return place();
        break;
    case '=':
        value_level_ = depth_ + dots_ + 1;
        dots_ = 0;
        in_key_ = false;
        break;
    case '[':
    case '{':
        open_.push_back({c, depth_});
        depth_ = value_level > 0 ? value_level : depth_ + 1;
        if (depth_ > limit_) return place();
        in_key_ = c == '{';
        dots_ = 0;
        break;
    case ']':
    case '}':
        if (!open_.empty()) {
            depth_ = open_.back().outer_depth;
            open_.pop_back();
        }
        in_key_ = false;
        break;
    case ',':
        in_key_ = !open_.empty() && open_.back().bracket == '{';
        dots_ = 0;
        break;
    default:
        break;
    }
    ++at_;
    return std::nullopt;
}

std::optional<TextPlace> NestingScan::run() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '\n') {
            next_line();
            if (open_.empty()) {
                in_key_ = at_line_start_ = true;
                depth_ = table_depth_;
                dots_ = 0;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at_;
            continue;
        }
        const bool starts_header = c == '[' && at_line_start_ && open_.empty();
        at_line_start_ = false;
        if (c == '"' || c == '\'') {
            skip_string();
        } else if (c == '#') {
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        } else if (starts_header) {
            if (auto problem = header()) return problem;
            in_key_ = false;
        } else if (auto problem = step(c)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TextPlace> first_too_deep(std::string_view text, int limit) { return NestingScan(text, limit).run(); }

std::optional<std::string> read_level_text(const std::filesystem::path& path, std::string& reason) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once; it is then refused as one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = std::string(kind_of_file(info.st_mode)) + ", not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > kLevelFileMaxBytes) {
        reason = std::to_string(info.st_size) + " bytes; a level file may hold at most " +
                 std::to_string(kLevelFileMaxBytes);
    } else {
        text = read_whole(fd, reason);
    }
    ::close(fd);
    return text;
}
