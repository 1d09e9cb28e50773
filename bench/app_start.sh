#!/usr/bin/env bash
# Cold start of the application root to the sign-in page, and to the home with a restored
# session against the fake backend, each against the bare Qt window. Not part of CI.
#   bench/app_start.sh [runs]      (BUILD_DIR defaults to build/; QT_QPA_PLATFORM to offscreen)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
runs="${1:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --build "$build" --target app_start_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target host_start_bare_window >/dev/null
bare="$build/host_start_bare_window"

first_frame_ms() {
    local out="$work/out.txt" start line=""
    : >"$out"
    start=$(date +%s%3N)
    env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" "$@" >"$out" 2>/dev/null &
    local pid=$!
    for _ in $(seq 1 400); do
        line=$(grep -m1 -o 'first-frame-epoch-ms=[0-9]*' "$out" || true)
        [ -n "$line" ] && break
        sleep 0.01
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$line" ] || { echo "no first frame from $*" >&2; exit 1; }
    echo $(( ${line#*=} - start ))
}

bare_total=0 signin_total=0 restore_total=0
for i in $(seq 1 "$runs"); do
    b=$(first_frame_ms "$bare")
    s=$(first_frame_ms "$build/app_start_bench" signin)
    r=$(first_frame_ms "$build/app_start_bench" restore)
    echo "run $i: bare ${b} ms, sign-in page ${s} ms, restored home ${r} ms"
    bare_total=$((bare_total + b)); signin_total=$((signin_total + s)); restore_total=$((restore_total + r))
done
awk -v b="$bare_total" -v s="$signin_total" -v r="$restore_total" -v n="$runs" 'BEGIN {
    printf "mean: bare %d ms, sign-in page %d ms, restored home %d ms\n", b / n, s / n, r / n
    printf "ratio to the bare window: sign-in page %.2f, restored home %.2f\n", s / b, r / b }'
