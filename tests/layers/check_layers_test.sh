#!/usr/bin/env bash
# The layering check passes on the source tree and fails, naming the line, on a scratch tree
# holding one forbidden include at a time; the README's layout table lists only folders that exist.
set -uo pipefail
source_dir="$1"
checker="$source_dir/scripts/check_layers.sh"
source "$(dirname "$0")/check_cases.sh"

# FILE, its include as written (quotes or brackets), and whether the checker must refuse it.
cases=(
    "platform/engine_part.h|\"game/game_keys.h\"|refuse"
    "platform/engine_part.h|\"../flow/gameplay_script.h\"|refuse"
    "platform/engine_part.h|<flow/gameplay_script.h>|refuse"
    "platform/window/view.cpp|\"../../content/buses.h\"|refuse"
    "platform/window/view.cpp|\"./../../game/road.h\"|refuse"
    "missions/bay.cpp|\"../courses/coin_script.h\"|refuse"
    "missions/bay.cpp|BAY_HEADER|refuse"
    "game/keys.cpp|<content/buses.h>|refuse"
    "platform/engine_part.h|<vector>|allow"
    "platform/engine_part.h|<glm/glm.hpp>|allow"
    "platform/window/view.cpp|\"ui_layout.h\"|allow"
    "platform/window/view.cpp|\"../engine.h\"|allow"
    "content/scene.cpp|\"../missions/bay.h\"|allow"
    "flow/level.cpp|\"level_table.h\"|allow"
    "platform/window/view.cpp|\"vehicle/speed_meter.h\"|refuse"
    "flow/level.cpp|\"frontend/menu.h\"|refuse"
    "missions/bay.cpp|\"flow/gameplay_script.h\"|refuse"
    "game/keys.cpp|\"content/buses.h\"|refuse"
    "content/scene.cpp|\"app/runner.h\"|refuse"
    "flow/level.cpp|\"flow/level_table.h\"|allow"
    "content/scene.cpp|\"missions/bay.h\"|allow"
    "app/main.cpp|\"content/scene.h\"|allow"
    "vehicle/driver.cpp|\"platform/engine.h\"|allow"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file include expect <<<"$entry"
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/$(dirname "$file")"
    printf '#pragma once\n#include <vector>\n\n#include %s\n' "$include" >"$scratch/tree/$file"
    judge "$file" 4 "$expect" "including $include"
done
# Every folder the README's layout table lists exists.
while IFS= read -r folder; do
    [ -d "$source_dir/$folder" ] || { echo "the README lists $folder/, which does not exist"; failed=1; }
done < <(sed -n '/^## Layout/,/^## /p' "$source_dir/README.md" | grep -oE '^\| `[a-z/]+/`' | grep -oE '[a-z][a-z/]*[a-z]')

exit $failed
