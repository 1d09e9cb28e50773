#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE defaults to RelWithDebInfo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="${BUILD_DIR:-$root/build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@" >/dev/null
# AUTOMOC misses headers added after its last run; its own per-file check stays incremental.
find "$build" -path "*_autogen/timestamp" -delete 2>/dev/null || true
cmake --build "$build" -j "${JOBS:-$(nproc)}"
