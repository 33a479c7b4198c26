#!/usr/bin/env bash
# Builds the .deb with cpack, unpacks it into a scratch root and checks that every file is where a
# distribution puts it, that its dependencies are declared, that the listing and the desktop entry
# pass their validators, that the manual page covers every option of --help, and that the unpacked
# game reports its version and reaches the main menu with its levels.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
build_dir=$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)
scratch="$(mktemp -d "${TMPDIR:-/tmp}/busdrive-package-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
for tool in cpack dpkg-deb appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/install-deps.sh)"; exit 1; }
done

(cd "$scratch" && cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$scratch"/out/busdrive_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { echo "FAIL: cpack made no busdrive_*.deb"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = busdrive ] || fail "the package is not named busdrive"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libsqlite3 libbullet fonts-dejavu-core; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
id=$(basename "$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)" .metainfo.xml)
expected=(
    usr/bin/busdrive
    usr/share/busdrive/levels/level01.toml
    usr/share/busdrive/levels/level10.toml
    usr/share/applications/busdrive.desktop
    usr/share/icons/hicolor/256x256/apps/busdrive.png
    "usr/share/metainfo/$id.metainfo.xml"
    usr/share/man/man6/busdrive.6.gz
)
for path in "${expected[@]}"; do
    [ -f "$root/$path" ] || fail "the package has no /$path"
done
[ -x "$root/usr/bin/busdrive" ] || fail "/usr/bin/busdrive is not executable"
[ "$(head -c 8 "$root/usr/share/icons/hicolor/256x256/apps/busdrive.png" | od -An -tx1 | tr -d ' \n')" = \
    "89504e470d0a1a0a" ] || fail "the icon is not a PNG"
# Nothing from the build tree: no tests, benchmarks or helper programs.
strays=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -Ev '^\./usr/(bin/busdrive|share/(busdrive|applications|icons|metainfo|man|doc))' |
    grep -Ev '/$')
[ -z "$strays" ] || fail "the package carries stray files: $strays"

desktop-file-validate "$root/usr/share/applications/busdrive.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

binary="$root/usr/bin/busdrive"
version=$("$binary" --version)
grep -Eqx 'busdrive [0-9]+\.[0-9]+\.[0-9]+' <<<"$version" || fail "--version printed \"$version\""
grep -q "$(dpkg-deb -f "$deb" Version)" <<<"$version" || fail "--version differs from the package version"
page=$(gzip -dc "$root/usr/share/man/man6/busdrive.6.gz" | sed 's/\\-/-/g')
for option in $("$binary" --help | grep -Eo -- '--[a-z]+' | sort -u); do
    grep -q -- "$option" <<<"$page" || fail "the manual page misses $option"
done

# Run from elsewhere, so only what the package put beside the binary is found.
out=$(cd "$scratch" && printf 'until-scene "MainMenu 1" 30\nprint scene\n' | "$binary" --headless --script - 2>&1)
grep -qx 'scene MainMenu 1' <<<"$out" || fail "the unpacked game never reached \"MainMenu 1\""
grep -q 'no level folder' <<<"$out" && fail "the unpacked game found no level files"
[ $failed -eq 0 ] || echo "$out"
exit $failed
