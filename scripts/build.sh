#!/usr/bin/env bash
# Installs what is missing and builds busdrive into build/ (or $BUSDRIVE_BUILD_DIR): everything, or
# only the targets named in $BUSDRIVE_TARGETS (space-separated).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUSDRIVE_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
# Ninja when it is installed, unless the build folder was already set up with another generator.
generator=()
if command -v ninja >/dev/null && [ ! -f "$build/CMakeCache.txt" ]; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${BUSDRIVE_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
