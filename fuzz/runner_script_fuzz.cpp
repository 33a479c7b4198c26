// Runner scripts from the fuzzer: any bytes must end in a clean exit code, never a crash, a hang
// or undefined behaviour. The first byte picks the scene; each run has a small frame budget.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "platform/engine.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        set_debug_sink([](std::string_view) {});
        set_error_sink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const auto& scenes = registered_scenes();
    if (size == 0 || scenes.empty()) return 0;
    RunnerOptions options;
    options.first_scene = scenes[data[0] % scenes.size()].name;
    options.frame_budget = 600;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::ostringstream out, err;
    auto* old_out = std::cout.rdbuf(out.rdbuf());
    auto* old_err = std::cerr.rdbuf(err.rdbuf());
    run_headless(options, script);
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    return 0;
}
