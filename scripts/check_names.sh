#!/usr/bin/env bash
# Checks that the game folders of the source tree at ROOT (default: this repository) meet through
# typed code, not through names at run time:
#   - no operation of the level controller (flow/gameplay_script.cpp) is named outside flow/,
#     except in a button binding of a scene in content/ (bind_operation), which is data;
#   - no "Class.field" text names a behaviour class of another folder;
#   - no piece builder (content/: the pieces, their kits and the level build) searches the scene:
#     what it may use comes in its PieceContext.
# Prints one line per name, FILE:LINE: what is wrong, and exits 1 if any.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
folders=()
for folder in platform game flow frontend missions courses vehicle effects content app; do
    [ -d "$folder" ] && folders+=("$folder")
done
bad=0

# Prints FILE:LINE:TEXT for each line of the folders' sources holding the fixed string.
find_in_sources() { grep -rnF --include='*.h' --include='*.cpp' -- "$1" "${folders[@]}" || true; }

level_ops=()
if [ -f flow/gameplay_script.cpp ]; then
    mapfile -t level_ops < <(grep -oE 'kind\.op\("[A-Za-z_0-9]+"' flow/gameplay_script.cpp | cut -d'"' -f2)
fi
for op in "${level_ops[@]}"; do
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        file=${hit%%:*}
        rest=${hit#*:}
        case "$file" in
            flow/*) continue ;;
            content/*) [[ "$rest" == *bind_operation\(* ]] && continue ;;
        esac
        echo "$file:${rest%%:*}: names the level controller's operation \"$op\"; call LevelControl instead"
        bad=1
    done <<<"$(find_in_sources "\"$op\"")"
done

# Each behaviour class's folder, from the kKindName its header declares.
declare -A home
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    class=${hit#*kKindName = \"}
    home[${class%%\"*}]=${hit%%/*}
done <<<"$(find_in_sources 'kKindName = "')"
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rest=${hit#*:}
    label=${rest#*:}
    class=${label#\"}
    owner=${home[${class%%.*}]:-}
    if [ -n "$owner" ] && [ "$owner" != "${file%%/*}" ]; then
        echo "$file:${rest%%:*}: names $label\" of $owner/; read it through a typed accessor"
        bad=1
    fi
done <<<"$(grep -rnoE --include='*.h' --include='*.cpp' '"[A-Za-z][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*' "${folders[@]}" || true)"

builders=()
for pattern in '*_piece.cpp' '*_kit.cpp' 'hotel_*.cpp' 'passenger_bay*.cpp' 'police_stop*.cpp' 'traffic_*.cpp' 'level_build.cpp'; do
    for file in content/$pattern; do [ -f "$file" ] && builders+=("$file"); done
done
if [ ${#builders[@]} -gt 0 ]; then
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        file=${hit%%:*}
        rest=${hit#*:}
        echo "$file:${rest%%:*}: a piece builder searches the scene; take the part from its PieceContext"
        bad=1
    done <<<"$(grep -HnE '\b(find_first|find_first_quiet|find_by_name|find_by_name_quiet|find_by_tag|find_all_by_tag|find_all|find_first_of_kind)\b' "${builders[@]}" | sed -E 's/^([^:]+:[0-9]+):.*/\1:/' || true)"
fi
exit "$bad"
