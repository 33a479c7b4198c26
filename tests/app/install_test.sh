#!/usr/bin/env bash
# Installs the built game into a scratch prefix with `cmake --install` and checks that the
# installed binary finds its level files and reaches the main menu headless, and that the desktop
# entry and its icon are in place. Usage: install_test.sh BUILD_DIR
set -uo pipefail
build_dir=${1:?usage: install_test.sh BUILD_DIR}
prefix="$(mktemp -d "${TMPDIR:-/tmp}/busdrive-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
binary="$prefix/bin/busdrive"
[ -x "$binary" ] || fail "no installed binary at $binary"
levels=$(ls "$prefix/share/busdrive/levels/"level*.toml 2>/dev/null | wc -l)
[ "$levels" -ge 1 ] || fail "no level files under share/busdrive/levels"
if [ -f "$build_dir/busdrive.png" ]; then
    desktop="$prefix/share/applications/busdrive.desktop"
    icon="$prefix/share/icons/hicolor/256x256/apps/busdrive.png"
    grep -q '^Exec=busdrive' "$desktop" 2>/dev/null || fail "no desktop entry starting busdrive at $desktop"
    grep -q '^Icon=busdrive' "$desktop" 2>/dev/null || fail "the desktop entry names no busdrive icon"
    [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG icon at $icon"
fi

# Run from elsewhere, so nothing is found beside the build tree.
out=$(cd "$prefix" && printf 'until-scene "MainMenu 1" 30\nprint scene\n' | "$binary" --headless --script - 2>&1)
status=$?
[ $status -eq 0 ] || fail "the installed game exited $status"
grep -qx 'scene MainMenu 1' <<<"$out" || fail "the installed game never reached \"MainMenu 1\""
grep -q 'no level folder' <<<"$out" && fail "the installed game found no level files"
[ $failed -eq 0 ] || echo "$out"
exit $failed
