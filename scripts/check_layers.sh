#!/usr/bin/env bash
# Checks the include layering of the source tree at ROOT (default: this repository):
#   platform/ (with platform/window/)                      rank 0, the engine: includes no game folder
#   game/                                                  rank 1, the shared game floor
#   flow/ frontend/ missions/ courses/ vehicle/ effects/   rank 2, the behaviour classes
#   content/                                               rank 3, scenes, pieces and levels
#   app/                                                   rank 4, entry points
# A file may include its own folder and folders of a lower rank only, so the folders form no
# loop. Prints one line per forbidden include, FILE:LINE: what is wrong, and exits 1 if any.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

rank_of() {
    case "$1" in
        platform) echo 0 ;;
        game) echo 1 ;;
        flow | frontend | missions | courses | vehicle | effects) echo 2 ;;
        content) echo 3 ;;
        app) echo 4 ;;
        *) echo "" ;;
    esac
}

bad=0
cd "$root"
for folder in platform game flow frontend missions courses vehicle effects content app; do
    [ -d "$folder" ] || continue
    own_rank=$(rank_of "$folder")
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"/]+)\/.*/\1/' <<<"$rest")
        target_rank=$(rank_of "$target")
        [ -n "$target_rank" ] || continue
        if [ "$target" != "$folder" ] && [ "$target_rank" -ge "$own_rank" ]; then
            echo "$file:$line: $folder/ may not include $target/ (only its own folder and lower layers)"
            bad=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' --include='*.h' --include='*.cpp' "$folder" || true)
done
exit "$bad"
