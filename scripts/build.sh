#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE defaults to RelWithDebInfo). TARGETS names
# what to build (default: everything); JOBS the compile jobs (default: what the cores and the
# available memory allow, scripts/jobs.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/jobs.sh"
pick_jobs
build="${BUILD_DIR:-$root/build}"
launcher=()
# Depend mode: ccache's preprocessor mode can hand back a precompiled header built from a
# header that differs only in comments, and GCC then reads that header's #pragma once
# as unseen and includes it a second time.
command -v ccache >/dev/null && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$(command -v cmake);-E;env;CCACHE_DEPEND=1;ccache")
if [ ! -f "$build/build.ninja" ]; then
  echo "configuring a new build in $build ..."
fi
configure=(-S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@")
# Ninja configures again by itself when a CMake file or a globbed folder changes, so an
# existing build folder configured with the same options needs no cmake run of its own.
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.configured-with" 2>/dev/null)" != "${configure[*]}" ]; then
  cmake "${configure[@]}" >/dev/null
  # A build folder from before the file lists: each target's AUTOMOC reads its list once.
  find "$build" -path "*_autogen/deps" 2>/dev/null | while read -r deps; do
    grep -q "_file_set.h" "$deps" || rm -f "$(dirname "$deps")/timestamp"
  done
  echo "${configure[*]}" >"$build/.configured-with"
fi
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
# Ninja writes a line for each step it ends ("[12/850] Building CXX object ...") when its output
# is no terminal; to a terminal it would keep rewriting one line. Lines show a long first build
# going on alike in a terminal and in a launcher's log.
cmake --build "$build" -j "$JOBS" "${targets[@]}" | cat
