// Store files from the fuzzer: whatever bytes sit at the store path, opening must give a usable
// store (on disk or in memory) that reads, writes and closes without a crash or undefined behaviour.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
// One folder for the whole run, removed when the process ends normally.
struct WorkDir {
    WorkDir() {
        const char* base = std::getenv("TMPDIR");
        path = std::string(base && *base ? base : "/tmp") + "/busdrive-store-fuzz.XXXXXX";
        if (!mkdtemp(path.data())) std::abort();
    }
    ~WorkDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& work_dir() {
    static const WorkDir dir;
    return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        set_error_sink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    namespace fs = std::filesystem;
    const std::string path = work_dir() + "/settings.db";
    for (const auto& entry : fs::directory_iterator(work_dir())) fs::remove_all(entry.path());  // kept files too
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        SettingsStore store(path);
        for (const auto& entry : store.entries()) (void)entry;
        store.set_int("level1stars", 3);
        store.set_float("Time", 1.5f);
        store.flush();
    }
    SettingsStore reopened(path);
    (void)reopened.get_int("level1stars");
    return 0;
}
