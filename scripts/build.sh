#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE defaults to RelWithDebInfo). TARGETS names
# what to build (default: everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="${BUILD_DIR:-$root/build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  echo "configuring a new build in $build ..."
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@" >/dev/null
# A build folder from before the file lists: each target's AUTOMOC reads its list once.
find "$build" -path "*_autogen/deps" 2>/dev/null | while read -r deps; do
  grep -q "_file_set.h" "$deps" || rm -f "$(dirname "$deps")/timestamp"
done
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" "${targets[@]}"
