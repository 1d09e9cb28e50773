#!/usr/bin/env bash
# Start-up of ovalo_brendix to its first frame, against a bare Qt program that opens one
# window, in the same run. Not part of CI.
#   bench/host_start.sh [runs]        (BUILD_DIR defaults to build/; QT_QPA_PLATFORM to offscreen)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
runs="${1:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target host_start_bare_window >/dev/null
bare="$build/host_start_bare_window"

# Prints milliseconds from launch to the program's first frame.
first_frame_ms() {
    local out="$work/out.txt"
    : >"$out"
    local start
    start=$(date +%s%3N)
    env HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        OVALO_HOST_TRACE=1 "$@" >"$out" 2>/dev/null &
    local pid=$!
    local line=""
    for _ in $(seq 1 400); do
        line=$(grep -m1 -o 'first-frame-epoch-ms=[0-9]*' "$out" || true)
        [ -n "$line" ] && break
        sleep 0.025
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work/run"
    [ -n "$line" ] || { echo "no first frame from $1" >&2; exit 1; }
    echo $(( ${line#*=} - start ))
}

mkdir -p "$work/run" && chmod 700 "$work/run"
host_total=0
bare_total=0
for i in $(seq 1 "$runs"); do
    mkdir -p "$work/run" && chmod 700 "$work/run"
    h=$(first_frame_ms "$build/ovalo_brendix")
    mkdir -p "$work/run" && chmod 700 "$work/run"
    b=$(first_frame_ms "$bare")
    echo "run $i: ovalo_brendix ${h} ms, bare window ${b} ms"
    host_total=$((host_total + h))
    bare_total=$((bare_total + b))
done
echo "mean: ovalo_brendix $((host_total / runs)) ms, bare window $((bare_total / runs)) ms"
awk -v h="$host_total" -v b="$bare_total" 'BEGIN { printf "ratio (host / bare): %.2f\n", (b > 0 ? h / b : 0) }'
