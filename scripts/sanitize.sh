#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers into build-asan and runs
# the whole test suite there (the level runner scripts included), under Xvfb for the window tests.
# Leaks inside the system's own libraries (D-Bus, fontconfig and the like during SDL start-up) are
# suppressed by scripts/lsan.supp; every leak or error in our code fails the run. The software GL
# driver keeps its allocations in its own globals and is unloaded when SDL shuts down, after which
# they look leaked from an unknown module that no suppression can name; preloading the driver keeps
# it mapped, so they stay reachable.
# Usage: scripts/sanitize.sh [ctest arguments]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSDRIVE_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" -j6

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
gl_driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -e "$gl_driver" ]; then export LD_PRELOAD="$gl_driver${LD_PRELOAD:+:$LD_PRELOAD}"; fi
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" ctest -j6 --output-on-failure "$@"
fi
exec ctest -j6 --output-on-failure "$@"
