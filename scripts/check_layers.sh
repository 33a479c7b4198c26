#!/usr/bin/env bash
# Checks the include layering of the source tree at ROOT (default: this repository):
#   platform/ (with platform/window/)                      rank 0, the engine: includes no game folder
#   game/                                                  rank 1, the shared game floor
#   flow/ frontend/ missions/ courses/ vehicle/ effects/   rank 2, the behaviour classes
#   content/                                               rank 3, scenes, pieces and levels
#   app/                                                   rank 4, entry points
# A file may include its own folder and folders of a lower rank only, so the folders form no
# loop. Every include form counts: "folder/x.h", <folder/x.h>, a path relative to the including
# file ("../flow/x.h", "./x.h", "x.h") and an include through a macro, which cannot be checked
# and is refused. A quoted path is resolved as the compiler does: beside the including file when a
# file is there (or the path starts with ./ or ../, or names no folder), else from ROOT.
# Prints one line per forbidden include, FILE:LINE: what is wrong, and exits 1 if any.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# The helpers set a variable (rank, normalised, target) rather than print, so that checking
# each of the tree's includes starts no process.
rank_of() {
    case "$1" in
        platform) rank=0 ;;
        game) rank=1 ;;
        flow | frontend | missions | courses | vehicle | effects) rank=2 ;;
        content) rank=3 ;;
        app) rank=4 ;;
        *) rank="" ;;
    esac
}

# PATH with "." and ".." parts folded away; a path climbing above the root keeps a leading "..".
normalise() {
    local -a parts=() out=()
    IFS='/' read -r -a parts <<<"$1"
    local part
    for part in "${parts[@]}"; do
        case "$part" in
            '' | .) ;;
            ..) if [ ${#out[@]} -gt 0 ] && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    normalised="${out[*]}"
}

# The root-relative path an include of NAME (with its quotes or brackets) from FILE reaches.
resolve() {
    local file=$1 name=$2 path=${2:1:-1} here=${1%/*}
    target=$path
    if [ "${name:0:1}" = '"' ]; then
        case "$path" in
            ./* | ../* | */../*) target=$here/$path ;;
            *) if [ -e "$here/$path" ] || [[ "$path" != */* ]]; then target=$here/$path; fi ;;
        esac
    fi
    normalise "$target"
    target=$normalised
}

bad=0
cd "$root"
for folder in platform game flow frontend missions courses vehicle effects content app; do
    [ -d "$folder" ] || continue
    rank_of "$folder"
    own_rank=$rank
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        if [[ "$text" =~ include(_next)?[[:space:]]*(\"[^\"]*\"|\<[^\>]*\>) ]]; then
            resolve "$file" "${BASH_REMATCH[2]}"
        else
            echo "$file:$line: an include through a macro cannot be checked; name the file"
            bad=1
            continue
        fi
        target_folder=${target%%/*}
        rank_of "$target_folder"
        [ -n "$rank" ] || continue
        if [ "$target_folder" != "$folder" ] && [ "$rank" -ge "$own_rank" ]; then
            echo "$file:$line: $folder/ may not include $target_folder/ (only its own folder and lower layers)"
            bad=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include(_next)?([^a-z_]|$)' --include='*.h' --include='*.cpp' "$folder" || true)
done
exit "$bad"
