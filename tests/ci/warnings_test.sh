#!/usr/bin/env bash
# The project's warning settings (cmake/warnings.cmake) with BUSDRIVE_WERROR, as CI builds: under
# each compiler given, a warning in project code fails the build, the same code builds without
# BUSDRIVE_WERROR, and a header from a system include folder that warns fails nothing.
# Usage: warnings_test.sh SOURCE_DIR COMPILER...
set -uo pipefail
source_dir="$1"
shift
scratch="$(mktemp -d "${TMPDIR:-/tmp}/busdrive-warnings-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failed=0

mkdir -p "$scratch/project/lib"
cat >"$scratch/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(warnings_probe LANGUAGES CXX)
include($source_dir/cmake/warnings.cmake)
add_library(probe OBJECT \${SOURCE})
target_include_directories(probe SYSTEM PRIVATE lib)
CMAKE
printf 'inline int noisy() { int unused = 0; return 1; }\n' >"$scratch/project/lib/noisy.h"
printf '#include "noisy.h"\nint clean() { return noisy(); }\n' >"$scratch/project/clean.cpp"
printf 'int warns(int x) { int unused = x; return x; }\n' >"$scratch/project/warns.cpp"

# Builds SOURCE with COMPILER and WERROR; prints the exit status.
build() {
    local compiler=$1 source=$2 werror=$3 dir="$scratch/build-$(basename "$1")-$2-$3"
    cmake -S "$scratch/project" -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" -DSOURCE="$source" \
        -DBUSDRIVE_WERROR="$werror" >/dev/null 2>&1 || { echo configure; return; }
    cmake --build "$dir" >/dev/null 2>&1
    echo $?
}

for compiler in "$@"; do
    command -v "$compiler" >/dev/null || { echo "$compiler: not installed"; failed=1; continue; }
    [ "$(build "$compiler" warns.cpp ON)" != 0 ] || { echo "$compiler: a warning passed BUSDRIVE_WERROR"; failed=1; }
    [ "$(build "$compiler" warns.cpp OFF)" = 0 ] || { echo "$compiler: a warning failed a build without BUSDRIVE_WERROR"; failed=1; }
    [ "$(build "$compiler" clean.cpp ON)" = 0 ] || { echo "$compiler: a system header's warning failed the build"; failed=1; }
done
# Every build CI makes has warnings as errors.
if grep -E 'cmake .*-B' "$source_dir/.ci/run" | grep -vq -- '-DBUSDRIVE_WERROR=ON'; then
    echo ".ci/run configures a build without -DBUSDRIVE_WERROR=ON"; failed=1
fi
exit $failed
