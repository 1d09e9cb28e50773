#!/usr/bin/env bash
# How many compile (and test) jobs this machine can take at once: one per 2 GB of available
# memory, at least 1 and at most one per core. A unit of the library or of a test binary takes
# up to 1.8 GB at its peak; one job per core fills the memory of a machine with more cores
# than gigabytes, and with no swap it then crawls for hours. JOBS, when set, is used as given.
#   source scripts/jobs.sh; pick_jobs   sets and exports JOBS, and says in one line why
#   scripts/jobs.sh                     the same line, then the count alone on standard output
# JOBS_CORES and JOBS_MEMINFO stand in for the core count and /proc/meminfo (for the tests).

jobs_words() { if [ "$1" = 1 ]; then echo "1 job"; else echo "$1 jobs"; fi; }

pick_jobs() {
  if [ -n "${JOBS:-}" ]; then
    if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
      echo "JOBS must be a whole number of at least 1, not \"$JOBS\"" >&2
      return 1
    fi
    # A script started by another that already picked the count stays quiet.
    [ "${JOBS_SAID:-}" = "$JOBS" ] || echo "building with $(jobs_words "$JOBS"): JOBS=$JOBS was given"
  else
    local cores mem_kb meminfo="${JOBS_MEMINFO:-/proc/meminfo}"
    cores="${JOBS_CORES:-$(nproc)}"
    if ! [[ "$cores" =~ ^[1-9][0-9]*$ ]]; then
      echo "cannot tell the number of cores (\"$cores\"): set JOBS" >&2
      return 1
    fi
    mem_kb=$(awk '$1 == "MemAvailable:" { print $2; exit }' "$meminfo" 2>/dev/null || true)
    if ! [[ "$mem_kb" =~ ^[0-9]+$ ]]; then
      echo "cannot read the available memory (MemAvailable in $meminfo): set JOBS" >&2
      return 1
    fi
    JOBS=$((mem_kb / (2 * 1024 * 1024)))
    [ "$JOBS" -ge 1 ] || JOBS=1
    [ "$JOBS" -le "$cores" ] || JOBS="$cores"
    echo "building with $(jobs_words "$JOBS"): $cores cores, $(awk -v k="$mem_kb" 'BEGIN { printf "%.1f", k / 1048576 }') GB available, about 2 GB a job"
  fi
  JOBS_SAID="$JOBS"
  export JOBS JOBS_SAID
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  pick_jobs >&2
  echo "$JOBS"
fi
