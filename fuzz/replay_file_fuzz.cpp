// Replay files from the fuzzer: any bytes must give a replay or one error line, never a crash,
// a hang, an allocation beyond the file's own size or undefined behaviour; a replay read must
// write back into bytes that read as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReplayRead read = decode_replay(std::span<const uint8_t>(data, size));
    if (read.replay.has_value() == !read.error.empty()) std::abort();  // a replay exactly when nothing is wrong
    if (read.error.find('\n') != std::string::npos) std::abort();
    if (!read.replay) return 0;
    const std::vector<uint8_t> again = encode_replay(*read.replay);
    const ReplayRead reread = decode_replay(again);
    if (!reread.replay || encode_replay(*reread.replay) != again) std::abort();
    return 0;
}
