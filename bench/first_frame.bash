# Sourced by the start-up scripts (bench/app_start.sh, bench/host_start.sh,
# bench/start_functions.sh).
#   start_backend BUILD_DIR
# Starts the restored session's backend (app_start_backend) in a process of its own, as a real
# one is, on any core (the caller may be pinned to one), and exports its address as
# APP_START_BACKEND. The caller's exit trap ends it: kill "$BACKEND_PID".
start_backend() {
    local line
    coproc BACKEND { exec taskset -c "0-$(( $(nproc --all) - 1 ))" "$1/app_start_backend"; }
    IFS= read -r -t 10 -u "${BACKEND[0]}" line || { echo "the start backend did not come up" >&2; exit 1; }
    export APP_START_BACKEND=${line#backend-url=}
}

#   first_frame WORK COMMAND...
# Runs COMMAND with a home, settings and runtime folder of its own under WORK and prints
# "<wall ms from launch>/<CPU ms of the process, or - when it prints none>" at its first frame
# (its "first-frame-epoch-ms=" line), then ends it. The line is read from a pipe by the shell
# itself, which waits without running: a loop of grep and sleep on the pinned core took several
# milliseconds of every run from the program it timed.
first_frame() {
    local work=$1
    shift
    local fifo="$work/out.fifo" start line="" text fd pid
    rm -f "$fifo"
    mkfifo "$fifo"
    mkdir -p "$work/run" && chmod 700 "$work/run"
    start=${EPOCHREALTIME/[.,]/}
    env HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        "$@" >"$fifo" 2>/dev/null &
    pid=$!
    exec {fd}<"$fifo"
    while IFS= read -r -t 10 -u "$fd" text; do
        if [[ $text =~ first-frame-epoch-ms=([0-9]+)(\ first-frame-cpu-ms=([0-9.]+))? ]]; then
            line="$(( BASH_REMATCH[1] - start / 1000 ))/${BASH_REMATCH[3]:--}"
            break
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec {fd}<&-
    rm -rf "$work/run"  # a host's single-instance lock goes with it
    [ -n "$line" ] || { echo "no first frame from $*" >&2; exit 1; }
    echo "$line"
}
