/*
 * Lets mkdtemp choose the name and create the folder in one step, so two callers cannot end up
 * with the same one.
 */
#include "platform/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

std::string make_temporary_dir(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable copy ending in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}
