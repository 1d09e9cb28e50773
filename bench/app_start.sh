#!/usr/bin/env bash
# Cold start of the application root to the sign-in page, and to the home with a restored
# session against the fake backend, each against the bare Qt window. Not part of CI.
#   bench/app_start.sh [runs]      (BUILD_DIR defaults to build/; QT_QPA_PLATFORM to offscreen)
# Pin it to one core for steady figures: taskset -c 6 bench/app_start.sh 11
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
runs="${1:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --build "$build" --target app_start_bench app_start_backend >/dev/null
work=$(mktemp -d)
source "$root/bench/first_frame.bash"
trap 'kill "${BACKEND_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_backend "$build"
cmake --build "$build" --target host_start_bare_window >/dev/null
bare="$build/host_start_bare_window"

# Medians, as the wall clock of one run swings with the machine's load; the CPU time to the
# first frame varies far less.
all=""
for i in $(seq 1 "$runs"); do
    b=$(first_frame "$work" "$bare")
    s=$(first_frame "$work" "$build/app_start_bench" signin)
    r=$(first_frame "$work" "$build/app_start_bench" restore)
    echo "run $i: bare ${b%/*} ms (cpu ${b#*/}), sign-in page ${s%/*} ms (cpu ${s#*/}), restored home ${r%/*} ms (cpu ${r#*/})"
    all="$all $b $s $r"
done
echo "$all" | tr ' ' '\n' | grep . | awk -F/ '
    { k = (NR - 1) % 3; n[k]++; w[k, n[k]] = $1; c[k, n[k]] = $2
      # Each run against the bare window of the same round, which shared its moment of load.
      if (k == 0) bare = $2; else r[k, n[k]] = (bare > 0 ? $2 / bare : 0) }
    function median(a, k, m,   i, j, t, v) {
        for (i = 1; i <= m; i++) v[i] = a[k, i]
        for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
    }
    END {
        for (k = 0; k < 3; k++) { mw[k] = median(w, k, n[k]); mc[k] = median(c, k, n[k]) }
        printf "median wall: bare %d ms, sign-in page %d ms, restored home %d ms\n", mw[0], mw[1], mw[2]
        printf "median cpu:  bare %.1f ms, sign-in page %.1f ms, restored home %.1f ms\n", mc[0], mc[1], mc[2]
        printf "to the bare window (wall): sign-in page %.2f, restored home %.2f\n", mw[1] / mw[0], mw[2] / mw[0]
        printf "to the bare window (cpu):  sign-in page %.2f, restored home %.2f\n", mc[1] / mc[0], mc[2] / mc[0]
        printf "median of per-run cpu ratios:   sign-in page %.2f, restored home %.2f\n", median(r, 1, n[1]), median(r, 2, n[2])
        # For the table that ends bench/run: the CPU time is the measure (the wall clock swings
        # with the machine'"'"'s load), each run against the bare window of its own round.
        printf "ratio %-44s %6.2f  (median of per-run cpu ratios)\n", "sign-in page first frame vs the bare window", median(r, 1, n[1])
        printf "ratio %-44s %6.2f  (median of per-run cpu ratios)\n", "restored home first frame vs the bare window", median(r, 2, n[2])
        printf "ratio %-44s %6.2f  (median wall times)\n", "sign-in page, wall, vs the bare window", mw[1] / mw[0]
        printf "ratio %-44s %6.2f  (median wall times)\n", "restored home, wall, vs the bare window", mw[2] / mw[0]
    }'
