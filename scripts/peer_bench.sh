#!/usr/bin/env bash
# The headless frame loop against a peer racing game's, as milliseconds of frame loop per simulated
# second. Ours: the ten levels played back to back on the autopilot (build/level_bench, row
# levels_on_autopilot/level:-1, each level until its complete dialog). The peer: four karts on one
# track without graphics for PEER_SECONDS, timing its own loop; it runs 120 frames per simulated
# second. Prints the medians of ROUNDS runs of each, taken in turn, and the peer's figure over ours.
# The peer comes from the Debian package supertuxkart (apt-get install supertuxkart); it is used by
# this script only, never by the game or its tests.
#   bash scripts/peer_bench.sh [BUILD_DIR]      (ROUNDS=5, PEER_SECONDS=20)
set -euo pipefail
build="${1:-build}"
rounds="${ROUNDS:-5}"
peer_seconds="${PEER_SECONDS:-20}"
peer=/usr/games/supertuxkart
[[ -x "$peer" ]] || { echo "peer_bench: $peer is missing (apt-get install supertuxkart)" >&2; exit 1; }
[[ -x "$build/level_bench" ]] || { echo "peer_bench: $build/level_bench is missing (build first)" >&2; exit 1; }
home="$(mktemp -d "${TMPDIR:-/tmp}/peer_bench.XXXXXX")"
trap 'rm -rf "$home"' EXIT

ours_once() {
    "$build/level_bench" --benchmark_filter='^levels_on_autopilot/level:-1/' --benchmark_format=csv 2>/dev/null |
        awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"ms_per_sim_s\"" || $i == "ms_per_sim_s") col = i }
                 NR > 1 && col { print $col * 1; exit }'
}

# "profile: Number of frames: F time T" -> T seconds of loop for F frames.
peer_once() {
    HOME="$home" "$peer" --no-graphics --track=lighthouse --numkarts=4 --profile-time="$peer_seconds" 2>&1 |
        sed -n 's/.*Number of frames: \([0-9]*\) time \([0-9.]*\).*/\1 \2/p' | awk '{ print $2 * 1000 / ($1 / 120) }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=() theirs=()
for ((i = 0; i < rounds; ++i)); do
    ours+=("$(ours_once)")
    theirs+=("$(peer_once)")
done
ours_median="$(printf '%s\n' "${ours[@]}" | median)"
peer_median="$(printf '%s\n' "${theirs[@]}" | median)"
printf 'busdrive, ten levels on the autopilot: %.3f ms per simulated s (runs: %s)\n' "$ours_median" "${ours[*]}"
printf 'peer, four karts, %s s:               %.3f ms per simulated s (runs: %s)\n' "$peer_seconds" "$peer_median" "${theirs[*]}"
awk -v a="$peer_median" -v b="$ours_median" 'BEGIN { printf "peer / busdrive: %.1fx\n", a / b }'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
