#!/usr/bin/env bash
# The job count of scripts/jobs.sh: cores and available memory in, the count and its line out,
# with JOBS unset and set, and the clear error of each input it cannot use.
set -uo pipefail
jobs_sh="$(cd "$(dirname "$0")/../.." && pwd)/scripts/jobs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A meminfo file as the kernel writes it; MemFree is smaller, so reading it instead shows.
meminfo() {
  printf 'MemTotal:       %s kB\nMemFree:          524288 kB\nMemAvailable:   %s kB\nBuffers:          10240 kB\n' \
    "$((${1:-0} + 1048576))" "$1" >"$work/meminfo"
}

# cores | MemAvailable (kB) | JOBS | count | line
while IFS='|' read -r cores mem given want line; do
  cores=$(echo $cores) mem=$(echo $mem) given=$(echo $given) want=$(echo $want) line=$(echo $line)
  [ -n "$cores" ] || continue
  meminfo "$mem"
  [ "$given" = - ] && given=
  out=$(JOBS="$given" JOBS_SAID='' JOBS_CORES="$cores" JOBS_MEMINFO="$work/meminfo" "$jobs_sh" 2>"$work/err")
  if [ "$out" != "$want" ] || [ "$(cat "$work/err")" != "$line" ]; then
    echo "FAIL: $cores cores, $mem kB, JOBS=${given:-unset}: got $out (\"$(cat "$work/err")\"), want $want (\"$line\")"
    failed=1
  fi
done <<'TABLE'
15 | 12897485 | -  | 6  | building with 6 jobs: 15 cores, 12.3 GB available, about 2 GB a job
2  | 25165824 | -  | 2  | building with 2 jobs: 2 cores, 24.0 GB available, about 2 GB a job
8  | 8388608  | -  | 4  | building with 4 jobs: 8 cores, 8.0 GB available, about 2 GB a job
16 | 16777216 | -  | 8  | building with 8 jobs: 16 cores, 16.0 GB available, about 2 GB a job
15 | 4194303  | -  | 1  | building with 1 job: 15 cores, 4.0 GB available, about 2 GB a job
15 | 1048576  | -  | 1  | building with 1 job: 15 cores, 1.0 GB available, about 2 GB a job
4  | 0        | -  | 1  | building with 1 job: 4 cores, 0.0 GB available, about 2 GB a job
1  | 67108864 | -  | 1  | building with 1 job: 1 cores, 64.0 GB available, about 2 GB a job
64 | 67108864 | -  | 32 | building with 32 jobs: 64 cores, 64.0 GB available, about 2 GB a job
15 | 12897485 | 3  | 3  | building with 3 jobs: JOBS=3 was given
2  | 1048576  | 12 | 12 | building with 12 jobs: JOBS=12 was given
TABLE

# Inputs it cannot use: a clear error, no count.
# JOBS | cores | meminfo content ("none": no file) | error
while IFS='|' read -r given cores content error; do
  given=$(echo $given) cores=$(echo $cores) content=$(echo $content) error=$(echo $error)
  [ -n "$cores" ] || continue
  [ "$given" = - ] && given=
  if [ "$content" = none ]; then rm -f "$work/meminfo"; else printf '%b' "$content" >"$work/meminfo"; fi
  if out=$(JOBS="$given" JOBS_SAID='' JOBS_CORES="$cores" JOBS_MEMINFO="$work/meminfo" "$jobs_sh" 2>"$work/err"); then
    echo "FAIL: JOBS=${given:-unset}, $cores cores, meminfo \"$content\": printed $out, want the error \"$error\""
    failed=1
  elif [ -n "$out" ] || ! grep -qF "$error" "$work/err"; then
    echo "FAIL: JOBS=${given:-unset}, $cores cores, meminfo \"$content\": said \"$(cat "$work/err")\" and printed \"$out\", want \"$error\""
    failed=1
  fi
done <<'TABLE'
abc | 4  | MemAvailable: 8388608 kB\n | JOBS must be a whole number of at least 1, not "abc"
0   | 4  | MemAvailable: 8388608 kB\n | JOBS must be a whole number of at least 1, not "0"
-2  | 4  | MemAvailable: 8388608 kB\n | JOBS must be a whole number of at least 1, not "-2"
-   | 4  | MemTotal: 8388608 kB\n     | cannot read the available memory (MemAvailable in
-   | 4  | MemAvailable: lots kB\n    | cannot read the available memory (MemAvailable in
-   | 4  | none                       | cannot read the available memory (MemAvailable in
-   | 0  | MemAvailable: 8388608 kB\n | cannot tell the number of cores ("0"): set JOBS
-   | x2 | MemAvailable: 8388608 kB\n | cannot tell the number of cores ("x2"): set JOBS
TABLE

# Sourced, as the build scripts use it: JOBS is set and exported, and a script that another
# started with the count already picked says nothing again.
meminfo 8388608
out=$(JOBS='' JOBS_SAID='' JOBS_CORES=16 JOBS_MEMINFO="$work/meminfo" bash -c '
  source "$1"; pick_jobs; bash -c "echo child sees \$JOBS; source \"$1\"; pick_jobs; echo child picked \$JOBS"' _ "$jobs_sh")
want="building with 4 jobs: 16 cores, 8.0 GB available, about 2 GB a job
child sees 4
child picked 4"
if [ "$out" != "$want" ]; then
  echo "FAIL: sourced and passed on: got"$'\n'"$out"$'\n'"want"$'\n'"$want"
  failed=1
fi

[ "$failed" = 0 ] && echo "job count: every case holds"
exit "$failed"
