/*
 * Names the kind of thing found at a path and puts new content there in one step. The bytes go to
 * a temporary file beside the target and are flushed to disk, and only then is that file renamed
 * onto the target, which stays untouched until then. A failure after the temporary file exists
 * removes it again.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

const char* kind_of_file(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

bool rename_without_replacing(const std::string& from, const std::string& to, int& error_number) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error_number = errno;
    // EINVAL is how a file system without the flag answers, ENOSYS a kernel without the call;
    // other errors, EEXIST among them, are final.
    if (error_number != EINVAL && error_number != ENOSYS) return false;
    // A file system without the flag: a hard link never replaces either, and the old name goes after.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error_number = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

namespace {

bool write_all(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A write may take only part: if 4 of 10 bytes went, the loop goes on with the other 6.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool write_file_whole(const std::string& path, std::span<const uint8_t> bytes, bool may_replace, std::string& reason,
                      int& error_number) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at the path counts as not regular and is
    // refused.
    if (::lstat(path.c_str(), &info) == 0 && (!may_replace || !S_ISREG(info.st_mode))) {
        error_number = EEXIST;
        reason = S_ISREG(info.st_mode) ? "it exists already" : "something that is not a regular file is there";
        return false;
    }
    // Sharing the folder keeps both names on one file system, which rename needs; a bare "a.txt"
    // has an empty parent, hence ".".
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string temporary = ((folder.empty() ? std::filesystem::path(".") : folder) / ".busdrive-write.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error_number = errno;
        reason = std::strerror(error_number);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    // Read before close, which may overwrite errno.
    error_number = ok ? 0 : errno;
    // close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && may_replace) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    else if (ok) ok = rename_without_replacing(temporary.c_str(), path, error_number);
    if (!ok) {
        // Still 0 when close or the plain rename failed; errno then holds the cause.
        if (error_number == 0) error_number = errno;
        reason = std::strerror(error_number);
        ::unlink(temporary.c_str());
    }
    return ok;
}
