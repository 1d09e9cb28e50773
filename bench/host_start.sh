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
    echo "run $i: ovalo_brendix ${h%/*} ms (cpu ${h#*/}), bare window ${b%/*} ms (cpu ${b#*/})"
    all="$all $h/$b"
done
echo "$all" | tr ' ' '\n' | grep . | awk -F/ '
    { n++; h[n] = $1; hc[n] = $2; b[n] = $3; bc[n] = $4; r[n] = ($4 > 0 ? $2 / $4 : 0) }
    function median(a, m,   i, j, t, v) {
        for (i = 1; i <= m; i++) v[i] = a[i]
        for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
    }
    END {
        mh = median(h, n); mb = median(b, n)
        printf "median: ovalo_brendix %d ms (cpu %.1f), bare window %d ms (cpu %.1f)\n", mh, median(hc, n), mb, median(bc, n)
        # For the table that ends bench/run.
        printf "ratio %-44s %6.2f  (median of per-run cpu ratios)\n", "host first frame vs the bare window", median(r, n)
        printf "ratio %-44s %6.2f  (median wall times)\n", "host first frame, wall, vs the bare window", (mb > 0 ? mh / mb : 0)
    }'
