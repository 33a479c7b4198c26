/*
 * Writes recorded runs to disk and holds two folders together under a size cap. save_run_file
 * makes the folder, writes the file, then calls trim_run_files, which lists both folders, sorts
 * the files and deletes removable ones until the total fits. Trimming reports nothing, so a save
 * succeeds even if no room could be made.
 */
#include "platform/run_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
// What files::write_file_whole names its temporary file; one left by a kill mid-write.
constexpr std::string_view kTemporaryPrefix = ".busdrive-write.";

struct Held {
    fs::path path;
    uintmax_t size = 0;
    fs::file_time_type changed;
    bool removable = false;
    bool temporary = false;
};

void list_folder(const fs::path& folder, bool removable, std::vector<Held>& files) {
    std::error_code error;
    // A missing folder sets the error and lists nothing; an error midway keeps what was found so
    // far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entry_error;
        if (!it->is_regular_file(entry_error)) continue;
        Held held{it->path(), it->file_size(entry_error), it->last_write_time(entry_error), removable, false};
        if (entry_error) continue;
        held.temporary = it->path().filename().string().starts_with(kTemporaryPrefix);
        // This lets a leftover temporary file go even from the ghosts folder.
        held.removable = held.removable || held.temporary;
        files.push_back(std::move(held));
    }
}
}  // namespace

RunFolders run_folders_beside(const std::string& store_path) {
    const fs::path folder = fs::path(store_path).parent_path();
    return {folder / "replays", folder / "ghosts"};
}

bool save_run_file(const RunFolders& folders, const fs::path& folder, const std::string& name,
                   std::span<const uint8_t> bytes, std::string& error, uintmax_t cap_bytes) {
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder.string() + ": " + made.message();
        return false;
    }
    int error_number = 0;
    if (!write_file_whole((folder / name).string(), bytes, true, error, error_number)) return false;
    trim_run_files(folders, cap_bytes);
    return true;
}

// Temporary files first, then replays oldest first; ghosts only count.
void trim_run_files(const RunFolders& folders, uintmax_t cap_bytes) {
    std::vector<Held> files;
    list_folder(folders.replays, true, files);
    list_folder(folders.ghosts, false, files);
    uintmax_t total = 0;
    for (const Held& held : files) total += held.size;
    std::sort(files.begin(), files.end(), [](const Held& a, const Held& b) {
        if (a.temporary != b.temporary) return a.temporary;
        return a.changed != b.changed ? a.changed < b.changed : a.path < b.path;
    });
    for (const Held& held : files) {
        if (total <= cap_bytes) return;
        // Ghosts alone can therefore leave the total above the cap.
        if (!held.removable) continue;
        std::error_code ignored;
        // Only a real removal lowers the total, so a file that cannot be deleted is passed over
        // and the next one tried.
        if (fs::remove(held.path, ignored)) total -= held.size;
    }
}
