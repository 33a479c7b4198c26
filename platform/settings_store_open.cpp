#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/settings_store_file.h"

// Which paths may be opened as the store, and setting a damaged store aside. Only a regular file
// that is empty or starts with SQLite's header is ever opened; anything else at the path belongs
// to someone else and stays exactly as it is.

namespace {

namespace fs = std::filesystem;

constexpr int kMaxKeptFiles = 10000;
constexpr char kDatabaseHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr const char* kMemoryOnly = "; keeping settings in memory only";

bool path_is_taken(const std::string& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// The first "<path>.corrupt-N" that no earlier kept file (or its companions) uses.
std::optional<std::string> free_kept_name(const std::string& path) {
    for (int n = 1; n <= kMaxKeptFiles; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = path_is_taken(candidate);
        for (const char* suffix : kCompanionSuffixes) taken = taken || path_is_taken(candidate + suffix);
        if (!taken) return candidate;
    }
    return std::nullopt;
}

// Moves the file and its companions aside. A stale -wal left behind would be replayed into the
// fresh store, so a companion that cannot be moved counts as a failure.
bool move_aside(const std::string& path, std::string& kept, std::string& reason) {
    auto name = free_kept_name(path);
    if (!name) {
        reason = "too many kept files already";
        return false;
    }
    std::error_code error;
    fs::rename(path, *name, error);
    for (const char* suffix : kCompanionSuffixes) {
        if (error || !path_is_taken(path + suffix)) continue;
        fs::rename(path + suffix, *name + suffix, error);
    }
    if (error) {
        reason = error.message();
        return false;
    }
    kept = *name;
    return true;
}

// An empty file or one that starts with SQLite's header may be ours; anything else belongs to
// someone else and is never opened, let alone set aside.
bool looks_like_a_store(int fd) {
    char header[sizeof kDatabaseHeader] = {};
    ssize_t got = pread(fd, header, sizeof header, 0);
    if (got == 0) return true;
    return got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kDatabaseHeader, sizeof header) == 0;
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// The descriptor of a regular file at `path` that may be a store (created empty when missing),
// or -1 after one line. Never blocks on what it finds (O_NONBLOCK: a FIFO swapped in after the
// first look cannot hang start-up either).
int open_store_file(const std::string& path, const std::string& shown, StoreFile::Access& access) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        log_error("settings store: " + shown + " is " + kind_of(info.st_mode) + ", not a store file; leaving it untouched" + kMemoryOnly);
        return -1;
    }
    access = StoreFile::Access::read_write;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        access = StoreFile::Access::read_only;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0) {
        log_error("settings store: cannot open " + shown + " (" + std::strerror(errno) + ")" + kMemoryOnly);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !looks_like_a_store(fd)) {
        const bool regular = S_ISREG(info.st_mode);
        ::close(fd);
        log_error("settings store: " + shown + (regular ? " is not a settings store" : " is not a regular file") +
                  "; leaving it untouched" + kMemoryOnly);
        return -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::open(const std::string& path, StoreValues& loaded) {
    std::error_code dir_error;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, dir_error);
    if (dir_error) {
        log_error("settings store: cannot create folder " + escape_text(parent.string()) + " for " +
                  escape_text(path) + " (" + dir_error.message() + ")" + kMemoryOnly);
        return nullptr;
    }
    return open_checked(path, loaded, true);
}

std::unique_ptr<StoreFile> StoreFile::open_checked(const std::string& path, StoreValues& loaded, bool may_set_aside) {
    const std::string shown = escape_text(path);
    Access access = Access::read_write;
    const int fd = open_store_file(path, shown, access);
    if (fd < 0) return nullptr;
    const bool in_use = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    if (in_use || ::access(folder.c_str(), W_OK) != 0) access = Access::read_only;
    std::unique_ptr<StoreFile> file(new StoreFile(path, fd, access));

    std::string reason;
    bool is_damaged = false;
    const bool connected = file->connect(reason, is_damaged);
    if (connected && file->load(loaded, reason, is_damaged)) {
        if (in_use) log_error("settings store: " + shown + " is in use by another running game; using its values and keeping changes in memory only");
        else if (file->access_ == Access::read_only) log_error("settings store: " + shown + " is read-only; using its values and keeping changes in memory only");
        return file;
    }
    if (!is_damaged) {
        log_error("settings store: cannot open " + shown + " (" + reason + ")" + kMemoryOnly);
        loaded = {};
        return nullptr;
    }
    if (!connected && file->has_connection()) {  // a damaged file may still give up its early rows
        std::string ignored_reason;
        bool ignored = false;
        file->load(loaded, ignored_reason, ignored);
    }
    const std::string damaged = "settings store: " + shown + " is damaged (" + reason + ")";
    if (file->access_ == Access::read_only || !may_set_aside) {
        log_error(damaged + "; using its " + std::to_string(loaded.size()) + " readable value(s)" + kMemoryOnly);
        return nullptr;
    }
    file->drop_without_checkpoint();
    file.reset();
    return replace_damaged(path, damaged, loaded);
}

// Renames the damaged file (and its companions) aside and starts a fresh store holding the values
// that could still be read from it.
std::unique_ptr<StoreFile> StoreFile::replace_damaged(const std::string& path, const std::string& damaged,
                                                      const StoreValues& carried) {
    const std::string values = std::to_string(carried.size()) + " readable value(s)";
    std::string kept, move_error;
    if (!move_aside(path, kept, move_error)) {
        log_error(damaged + " and could not be moved aside (" + move_error + "); using its " + values + kMemoryOnly);
        return nullptr;
    }
    StoreValues fresh;
    auto replacement = open_checked(path, fresh, false);
    std::string write_error;
    if (!replacement || !replacement->write(carried, 0, write_error)) {
        log_error(damaged + "; kept it as " + escape_text(kept) + " but could not start a fresh store; using its " + values + kMemoryOnly);
        return nullptr;
    }
    log_error(damaged + "; kept it as " + escape_text(kept) + " and started a fresh store with its " + values);
    return replacement;
}
