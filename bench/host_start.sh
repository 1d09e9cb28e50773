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

cmake --build "$build" --target host_start_bare_window ovalo_brendix >/dev/null
bare="$build/host_start_bare_window"

source "$root/bench/first_frame.bash"

# Medians, as one run's wall clock swings with the machine's load.
all=""
for i in $(seq 1 "$runs"); do
    h=$(first_frame "$work" env OVALO_HOST_TRACE=1 "$build/ovalo_brendix")
    b=$(first_frame "$work" "$bare")
    h=${h%/*} b=${b%/*}
    echo "run $i: ovalo_brendix ${h} ms, bare window ${b} ms"
    all="$all $h/$b"
done
echo "$all" | tr ' ' '\n' | grep . | awk -F/ '
    { n++; h[n] = $1; b[n] = $2 }
    function median(a, m,   i, j, t) {
        for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    END {
        mh = median(h, n); mb = median(b, n)
        printf "median: ovalo_brendix %d ms, bare window %d ms\n", mh, mb
        printf "ratio (host / bare): %.2f\n", (mb > 0 ? mh / mb : 0)
    }'
