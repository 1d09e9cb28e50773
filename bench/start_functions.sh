#!/usr/bin/env bash
# Rewrites app/start_functions.txt: the application library's functions that run from launch
# to the first frame of the sign-in page and of the restored home, as valgrind's callgrind
# sees them in app_start_bench. The linker puts them together at the front of the library's
# code (app/CMakeLists.txt). Run it after large changes to the start path; stale names cost
# nothing but a few faults.
#   bench/start_functions.sh      (BUILD_DIR defaults to build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
# The library is linked again without the order while it runs, and with it afterwards.
relink() {
    cmake -S "$root" -B "$build" -DAPP_ORDER_START_FUNCTIONS="$1" >/dev/null
    cmake --build "$build" --target app_start_bench app_libraries >/dev/null
}
cmake --build "$build" --target app_start_backend >/dev/null
source "$root/bench/first_frame.bash"
trap 'kill "${BACKEND_PID:-}" 2>/dev/null || true; relink ON; rm -rf "$work"' EXIT
start_backend "$build"
relink OFF
for mode in signin restore; do
    env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        QT_QPA_PLATFORM=offscreen APP_START_QUIT=1 \
        valgrind --tool=callgrind --demangle=no --dump-instr=no --compress-strings=no --compress-pos=no \
        --callgrind-out-file="$work/$mode.out" "$build/app_start_bench" "$mode" >/dev/null 2>&1
done
out="$root/app/start_functions.txt"
{
    echo "# Functions of the application library that run while it starts (to the sign-in page, and to the"
    echo "# restored home): the linker puts them together at the front of its code. Written by"
    echo "# bench/start_functions.sh; a name that no longer exists is ignored."
    # Each function the library ran, once, sorted so that a rewrite shows only what changed;
    # recursion marks ('2) and code that is not a named function of its own section go.
    awk '/^ob=/ { lib = ($0 ~ /\/data\/app\.so$/) } lib && /^fn=/ { print substr($0, 4) }' "$work/signin.out" "$work/restore.out" |
        grep -v "'[0-9]*$" | grep -v '^0x' | grep -vx '_init\|_fini\|frame_dummy\|register_tm_clones\|deregister_tm_clones\|__do_global_dtors_aux' |
        LC_ALL=C sort -u
} >"$out"
echo "$(grep -vc '^#' "$out") functions written to $out; linking the library with them ..."
