// Level files from the fuzzer: any bytes must give a plan or a bounded list of error lines, never
// a crash, a stack overflow, a hang or undefined behaviour; a plan must build into a scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/level_file.h"
#include "platform/engine.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        set_error_sink([](std::string_view) {});
        set_debug_sink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const LevelLoad load = parse_level(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    if (load.error_lines().size() > LevelLoad::kShownErrors + 1) std::abort();
    if (!load.plan == load.errors.empty()) std::abort();  // a plan exactly when nothing is wrong
    if (load.plan) {
        Engine engine;
        build_level(engine, nullptr, *load.plan, "Level");
    }
    return 0;
}
