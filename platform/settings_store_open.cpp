#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings_store_file.h"

// Which paths may be opened as the store, and setting a damaged store aside. Only a regular file
// that is empty or starts with SQLite's header is ever opened; anything else at the path belongs
// to someone else and stays exactly as it is, except at the game's own store path, where nobody
// else keeps a file of that name: there it is a store damaged past its header.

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

bool companions_taken(const std::string& name) {
    for (const char* suffix : kCompanionSuffixes)
        if (path_is_taken(name + suffix)) return true;
    return false;
}

// Moves the companions of `path` that are there now to `to`'s names; false with the reason.
bool move_companions(const std::string& path, const std::string& to, std::string& reason) {
    for (const char* suffix : kCompanionSuffixes) {
        int error_number = 0;
        if (path_is_taken(path + suffix) && !rename_without_replacing(path + suffix, to + suffix, error_number)) {
            reason = std::strerror(error_number);
            return false;
        }
    }
    return true;
}

// Moves the file and its companions to the first "<path>.corrupt-N" nothing uses yet. A rename
// never replaces an earlier kept file, even one another game keeps at the same moment. The
// companions go first: once the file itself has gone, whatever appears beside its name belongs to
// the next store. A stale -wal left behind would be replayed into the fresh store, so a companion
// that cannot be moved counts as a failure.
bool move_aside(const std::string& path, std::string& kept, std::string& reason) {
    for (int n = 1; n <= kMaxKeptFiles; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (path_is_taken(candidate) || companions_taken(candidate)) continue;
        if (!move_companions(path, candidate, reason)) return false;
        int error_number = 0;
        if (rename_without_replacing(path, candidate, error_number)) {
            kept = candidate;
            return true;
        }
        if (error_number != EEXIST || !move_companions(candidate, path, reason)) {
            reason = error_number == EEXIST ? reason : std::strerror(error_number);
            return false;
        }
    }
    reason = "too many kept files already";
    return false;
}

// An empty file or one that starts with SQLite's header may be ours; anything else belongs to
// someone else and is never opened, let alone set aside (except at the game's own store path).
bool looks_like_a_store(int fd) {
    char header[sizeof kDatabaseHeader] = {};
    ssize_t got = pread(fd, header, sizeof header, 0);
    if (got == 0) return true;
    return got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kDatabaseHeader, sizeof header) == 0;
}

// The descriptor of a regular file at `path` that may be a store (created empty when missing),
// or -1 after one line. Never blocks on what it finds (O_NONBLOCK: a FIFO swapped in after the
// first look cannot hang start-up either). At the game's own path a regular file without a
// store's header is handed back with `lacks_header` set, to be set aside as damage.
int open_store_file(const std::string& path, const std::string& shown, bool is_own_path, StoreFile::Access& access,
                    bool& lacks_header) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        log_error("settings store: " + shown + " is " + kind_of_file(info.st_mode) + ", not a store file; leaving it untouched" + kMemoryOnly);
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
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    lacks_header = regular && !looks_like_a_store(fd);
    if (regular && (!lacks_header || is_own_path)) return fd;
    ::close(fd);
    log_error("settings store: " + shown + (regular ? " is not a settings store" : " is not a regular file") +
              "; leaving it untouched" + kMemoryOnly);
    return -1;
}

bool is_same_file(int fd, const std::string& path) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Opens the file and takes its lock. A file set aside (or replaced) by another game while this one
// waited is not the store any more: what is at the path now is opened instead.
int open_and_lock(const std::string& path, const std::string& shown, bool is_own_path, StoreFile::Access& access,
                  bool& lacks_header, bool& in_use) {
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        const int fd = open_store_file(path, shown, is_own_path, access, lacks_header);
        if (fd < 0) return fd;
        in_use = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (in_use || attempt == kAttempts || is_same_file(fd, path)) return fd;
        ::close(fd);
    }
}

// Closes a descriptor when it goes.
struct HeldFd {
    int fd;
    ~HeldFd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::unique_ptr<StoreFile> StoreFile::open(const std::string& path, StoreValues& loaded, bool is_own_path) {
    std::error_code dir_error;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, dir_error);
    if (dir_error) {
        log_error("settings store: cannot create folder " + escape_text(parent.string()) + " for " +
                  escape_text(path) + " (" + dir_error.message() + ")" + kMemoryOnly);
        return nullptr;
    }
    return open_checked(path, loaded, true, is_own_path);
}

std::unique_ptr<StoreFile> StoreFile::open_checked(const std::string& path, StoreValues& loaded, bool may_set_aside,
                                                   bool is_own_path) {
    const std::string shown = escape_text(path);
    Access access = Access::read_write;
    bool lacks_header = false, in_use = false;
    const int fd = open_and_lock(path, shown, is_own_path, access, lacks_header, in_use);
    if (fd < 0) return nullptr;
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    if (in_use || ::access(folder.c_str(), W_OK) != 0) access = Access::read_only;
    std::unique_ptr<StoreFile> file(new StoreFile(path, fd, access));

    std::string reason = "not a settings store's header";
    bool is_damaged = lacks_header;
    const bool connected = !lacks_header && file->connect(reason, is_damaged);
    if (connected && file->load(loaded, reason, is_damaged)) {
        if (in_use) log_error("settings store: " + shown + " is in use by another running game; using its values and keeping changes in memory only");
        else if (file->access_ == Access::read_only) log_error("settings store: " + shown + " is read-only; using its values and keeping changes in memory only");
        return file;
    }
    if (file->is_foreign_) {
        log_error("settings store: " + shown + " is " + reason + ", not a settings store; leaving it untouched" + kMemoryOnly);
        return nullptr;
    }
    if (!is_damaged) return open_unwritable(std::move(file), shown, reason, loaded);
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
    // The lock stays held until the file is set aside and replaced, so no other game sets the
    // same file aside or writes into it meanwhile.
    const HeldFd lock{std::exchange(file->lock_fd_, -1)};
    file->drop_without_checkpoint();
    file.reset();
    return replace_damaged(path, damaged, loaded);
}

// A store that can be read but not written now keeps its values and queues every change; a store
// that cannot even be read lives in memory.
std::unique_ptr<StoreFile> StoreFile::open_unwritable(std::unique_ptr<StoreFile> file, const std::string& shown,
                                                      const std::string& reason, StoreValues& loaded) {
    loaded = {};
    if (file->access_ == Access::read_write && file->open_for_reading_first(loaded, reason)) {
        log_error("settings store: cannot write to " + shown + " (" + reason + "); using its " +
                  std::to_string(loaded.size()) + " value(s) and keeping changes until it takes writes again");
        return file;
    }
    loaded = {};
    log_error("settings store: cannot open " + shown + " (" + reason + ")" + kMemoryOnly);
    return nullptr;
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
    auto replacement = open_checked(path, fresh, false, false);
    std::string write_error;
    StoreValues refused;
    if (!replacement || replacement->is_write_pending() || !replacement->write(carried, 0, write_error, refused)) {
        log_error(damaged + "; kept it as " + escape_text(kept) + " but could not start a fresh store; using its " + values + kMemoryOnly);
        return nullptr;
    }
    log_error(damaged + "; kept it as " + escape_text(kept) + " and started a fresh store with its " + values);
    return replacement;
}
