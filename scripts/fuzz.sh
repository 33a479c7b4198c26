#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined sanitizers on) into build-fuzz and
# runs each for FUZZ_SECONDS (default 60) from its seed corpus in fuzz/corpus/. New inputs the
# fuzzer finds go to build-fuzz/corpus/, so the seeds in the repository stay as they are; a crash
# leaves its input in build-fuzz/ as crash-*.
# Temporary files of the runs go to a folder of their own under build-fuzz/, removed afterwards.
# Usage: scripts/fuzz.sh [runner_script|store_file|level_file|replay_file]...   (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ > /dev/null; then
    echo "fuzz.sh: clang++ is not installed (apt-get install clang)" >&2
    exit 2
fi
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(runner_script store_file level_file replay_file)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUSDRIVE_FUZZ=ON \
    -DBUSDRIVE_WINDOW=OFF -DBUSDRIVE_TESTS=OFF -DBUSDRIVE_BENCH=OFF
cmake --build build-fuzz -j6 --target "${targets[@]/#/fuzz_}"

TMPDIR=$(mktemp -d "$PWD/build-fuzz/tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "fuzz.sh: $target for $seconds s"
    (cd build-fuzz && "./fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        "corpus/$target" "../fuzz/corpus/$target")
done
