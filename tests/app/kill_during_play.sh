#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the autopilot plays levels FIRST to LAST on
# a store on disk, two levels a run from wherever the store has got to (lingering on each
# completed level, so kills land there too, before the next scene or the exit would save anything
# held back), and checks after every kill that no progress was lost:
#  - every progress value (every int key) is at least what it was after the previous kill, since
#    levels, stars and unlocks only ever go up in a run of play;
#  - every level the killed run reported complete is in the store with its stars.
# Once level LAST is complete the game starts again from a fresh store (opened up to FIRST).
# Usage: kill_during_play.sh BUSDRIVE [KILLS [FIRST [LAST]]]   (default 200 kills, levels 1 to 2)
set -u
binary=${1:?usage: kill_during_play.sh BUSDRIVE [KILLS [FIRST [LAST]]]}
kills=${2:-200}
first=${3:-1}
last=${4:-$((first + 1))}
if ! [[ $first =~ ^[0-9]+$ && $last =~ ^[0-9]+$ ]] || ((first < 1 || last > 10 || first > last)); then
    echo "kill_during_play: levels must be 1 <= FIRST <= LAST <= 10" >&2
    exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/busdrive-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
store=$work/settings.db

cat > "$work/play.txt" <<'EOF'
set-int SelectedBus 1
frames 2
press OkButton
autopilot on
until-log "here Web are current level" 900
frames 20000
press NextButton
until-scene Level1 5
frames 2
press OkButton
autopilot on
until-log "here Web are current level" 900
frames 20000
EOF
echo "print store" > "$work/read.txt"
printf 'set-int CurrentLevel %d\nset-int totalLevels %d\n' $((first - 1)) "$first" > "$work/open.txt"

# "KEY VALUE" lines for every int in the store.
read_ints() {
    "$binary" --headless --store "$store" --script "$work/read.txt" 2>/dev/null |
        sed -n 's/^store \([^ ]*\) int \(-\{0,1\}[0-9]*\)$/\1 \2/p' | sort
}

current_level() { read_ints | sed -n 's/^CurrentLevel //p'; }
fresh_store() {
    rm -f "$store" "$store-wal" "$store-shm"
    ((first == 1)) || "$binary" --headless --store "$store" --script "$work/open.txt" > /dev/null 2>&1
}

# One pass through the levels unkilled sets the range of kill moments: anywhere from start-up to
# the end of the longest run.
now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }
fresh_store
run_us=0
while (($(current_level) + 0 < last)); do
    reached=$(current_level)
    start_us=$(now_us)
    "$binary" --headless --scene Level1 --store "$store" --script "$work/play.txt" > /dev/null 2>&1
    took_us=$(($(now_us) - start_us))
    ((took_us > run_us)) && run_us=$took_us
    if (($(current_level) + 0 <= reached + 0)); then
        echo "kill_during_play: an unkilled run from level $((reached + 1)) completed nothing"
        exit 1
    fi
done
fresh_store

lost=0
completed=0
declare -A before=()
for ((kill_number = 1; kill_number <= kills; kill_number++)); do
    if [[ "$(current_level)" -ge $last ]] 2>/dev/null; then
        fresh_store  # every level done: a fresh game
        before=()
    fi
    # Line-buffered, so every line the run printed before the kill is in the file.
    stdbuf -oL "$binary" --headless --scene Level1 --store "$store" --script "$work/play.txt" > "$work/out.txt" 2>/dev/null &
    pid=$!
    delay_us=$(((RANDOM * 32768 + RANDOM) % run_us))
    sleep "$((delay_us / 1000000)).$(printf '%06d' $((delay_us % 1000000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null

    declare -A now=()
    while read -r key value; do now[$key]=$value; done < <(read_ints)
    for key in "${!before[@]}"; do
        if [[ -z "${now[$key]:-}" || "${now[$key]}" -lt "${before[$key]}" ]]; then
            echo "kill $kill_number: $key was ${before[$key]}, now ${now[$key]:-missing}"
            lost=$((lost + 1))
        fi
    done
    # Output the run got out before the kill; a level it reports complete is stored already.
    while read -r level; do
        completed=$((completed + 1))
        stars=${now[level${level}stars]:-0}
        if [[ "${now[CurrentLevel]:-0}" -lt "$level" || "$stars" -lt 1 ]]; then
            echo "kill $kill_number: level $level was reported complete but the store has CurrentLevel ${now[CurrentLevel]:-missing}, stars $stars"
            lost=$((lost + 1))
        fi
    done < <(sed -n 's/^here Web are current level\([0-9]*\)$/\1/p' "$work/out.txt")
    before=()
    for key in "${!now[@]}"; do before[$key]=${now[$key]}; done
    unset now
done
echo "kill_during_play: $kills kills during play of levels $first to $last (a run lasts up to $((run_us / 1000)) ms; $completed level completions seen before a kill), $lost progress value(s) lost"
[[ $lost -eq 0 ]]
