#!/usr/bin/env bash
# Installs what is missing, builds the game (not its tests and benchmarks), and starts it in a window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUSDRIVE_TARGETS=busdrive bash "$root/scripts/build.sh"
exec "${BUSDRIVE_BUILD_DIR:-$root/build}/busdrive" "$@"
