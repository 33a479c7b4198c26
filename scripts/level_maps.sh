#!/usr/bin/env bash
# Redraws docs/levels/levelNN.png from content/levels/levelNN.toml with the built game.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs/levels
for level in content/levels/level*.toml; do
  build/busdrive --map "$level" --out "docs/levels/$(basename "$level" .toml).png"
done
