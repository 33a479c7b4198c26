#!/usr/bin/env bash
# Renders the splash, the main menu, the garage and Level1 with `busdrive --screenshot` and checks
# that each picture is a PNG with real variety in it (not a blank or single-colour frame).
# Usage: smoke_screenshots.sh BUSDRIVE_BINARY [OUTPUT_DIR]
# Without a DISPLAY it runs itself under xvfb-run.
set -euo pipefail

binary=${1:?usage: smoke_screenshots.sh BUSDRIVE_BINARY [OUTPUT_DIR]}
if [ -n "${2:-}" ]; then
  out_dir=$2
else
  # A folder of its own, removed at the end (by the run under xvfb-run when it starts one).
  out_dir=$(mktemp -d "${TMPDIR:-/tmp}/busdrive-smoke-XXXXXX")
  export BUSDRIVE_SMOKE_REMOVE=$out_dir
fi
mkdir -p "$out_dir"

if [ -z "${DISPLAY:-}" ] && [ -z "${BUSDRIVE_SMOKE_UNDER_X:-}" ] && command -v xvfb-run >/dev/null; then
  export BUSDRIVE_SMOKE_UNDER_X=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$binary" "$out_dir"
fi
if [ -n "${BUSDRIVE_SMOKE_REMOVE:-}" ]; then trap 'rm -rf "$BUSDRIVE_SMOKE_REMOVE"' EXIT; fi
export SDL_AUDIODRIVER=dummy

min_stddev=8
min_colours=50
failed=0
for scene in "Splash" "MainMenu 1" "BusSelection" "Level1"; do
  file="$out_dir/$(echo "$scene" | tr ' ' '_').png"
  if ! line=$("$binary" --screenshot "$file" --scene "$scene" --frames 30 2>"$out_dir/stderr.txt" | grep '^screenshot:'); then
    echo "FAIL $scene: no screenshot line; stderr:"; cat "$out_dir/stderr.txt"; failed=1; continue
  fi
  signature=$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')
  stddev=$(echo "$line" | sed -n 's/.*stddev \([0-9.]*\).*/\1/p')
  colours=$(echo "$line" | sed -n 's/.*, \([0-9]*\) colours.*/\1/p')
  if [ "$signature" != "89504e470d0a1a0a" ]; then
    echo "FAIL $scene: $file is not a PNG"; failed=1
  elif awk -v s="$stddev" -v c="$colours" -v ms="$min_stddev" -v mc="$min_colours" 'BEGIN { exit !(s < ms || c < mc) }'; then
    echo "FAIL $scene: too plain (luminance stddev $stddev, $colours colours): $line"; failed=1
  else
    echo "ok   $scene: $line"
  fi
done
exit $failed
