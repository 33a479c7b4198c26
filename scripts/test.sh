#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window smoke test under Xvfb).
# Arguments go to CMake's configure step (CI passes -DBUSDRIVE_WERROR=ON).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUSDRIVE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$@"
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)"
fi
exec ctest --output-on-failure -j"$(nproc)"
