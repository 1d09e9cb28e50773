#!/usr/bin/env bash
# A private session bus for the screen-reader walk, in a folder of its own (mktemp), so two
# walks on one machine never share a bus and each one's stop ends only its own. The program
# started under it (`run`) and walk.py meet on its accessibility bus; walk.py reads that
# program by its process id.
#   eval "$(tools/a11y_walk/bus.sh start)"        starts the bus (and a virtual screen when
#                                                  DISPLAY is unset), prints the exports to use
#   tools/a11y_walk/bus.sh run PROGRAM [ARGS...]   starts the program to walk, e.g. scripts/run
#   eval "$(tools/a11y_walk/bus.sh env [FOLDER])"  the exports again (a new shell: FOLDER is
#                                                  the A11Y_WALK_DIR that start printed)
#   tools/a11y_walk/bus.sh stop [FOLDER]           ends this walk's program, bus and screen
# Needs dbus-daemon, at-spi2-core, Xvfb and xdotool (scripts/deps.sh installs them).
set -euo pipefail

usage() { sed -n '2,12p' "$0" >&2; exit 2; }

# The walk's folder: the one named, else the one of this shell's walk. Only a folder this
# script made is taken, since stop removes it.
walk_dir() {
  local dir="${1:-${A11Y_WALK_DIR:-}}"
  if [ -z "$dir" ]; then
    echo "no walk in this shell: eval \"\$($0 start)\" first, or name its folder" >&2
    exit 1
  fi
  if [[ "$(basename "$dir")" != a11y_walk.* ]] || [ ! -f "$dir/address" ]; then
    echo "\"$dir\" is not the folder of a running walk" >&2
    exit 1
  fi
  echo "$dir"
}

exports() {
  local dir="$1"
  echo "export A11Y_WALK_DIR='$dir'"
  echo "export DISPLAY='$(cat "$dir/display")'"
  echo "export DBUS_SESSION_BUS_ADDRESS='$(cat "$dir/address")'"
  # Not AT_SPI_BUS_ADDRESS: Qt 6.4 joins the bus it names but never shows the program there.
  # walk.py reads the address from the folder (a11y_address) itself.
  echo "export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb"
}

# A process's start time (clock ticks after boot, field 22 of /proc/PID/stat): with its number
# it names one process, while a number alone is soon reused. Empty when no such process runs
# (an ended one not yet reaped included). The fields are counted after the name, which may
# hold spaces and parentheses.
start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- $stat
  [ "$1" != Z ] || return 0
  echo "${20}"
}

# Keeps the start time of the process whose number FILE holds beside it (FILE.start).
remember_start() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  [[ "$pid" =~ ^[0-9]+$ ]] && start_time "$pid" >"$1.start"
}

# Whether process PID is still the one whose start time the walk kept.
still_ours() {
  local pid="$1" kept="$2" now
  now=$(start_time "$pid")
  [ -n "$now" ] && [ "$now" = "$kept" ]
}

# Ends a process this walk started, if it still runs: its process group first (a program
# started by scripts/run, a build it runs), then the process. A number that another process
# holds now (the walk's ended and the number was given again) is left alone.
end_process() {
  local file="$1" pid kept
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  kept=$(cat "$file.start" 2>/dev/null || true)
  if [[ "$pid" =~ ^[0-9]+$ ]] && still_ours "$pid" "$kept"; then
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do still_ours "$pid" "$kept" || break; sleep 0.1; done
    ! still_ours "$pid" "$kept" || kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$file" "$file.start"
}

# A start that fails at any step ends what it started (its screen, its buses) and removes its
# folder; its output, which the caller evaluates, stays empty.
start_failed() {
  [ -z "${starting:-}" ] || stop_walk "$starting" >/dev/null 2>&1 || true
}

start() {
  local dir display
  for tool in dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh installs it" >&2; exit 1; }
  done
  dir=$(mktemp -d -t a11y_walk.XXXXXX)
  starting="$dir"
  trap start_failed EXIT
  if [ -n "${DISPLAY:-}" ]; then
    display="$DISPLAY"
  else
    command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/deps.sh installs it" >&2; exit 1; }
    # Xvfb takes the first free display and writes its number once it accepts clients.
    setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display_number" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    remember_start "$dir/xvfb.pid"
    for _ in $(seq 1 100); do
      [ -s "$dir/display_number" ] && break
      kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
      sleep 0.1
    done
    if [ ! -s "$dir/display_number" ]; then
      echo "the virtual screen did not start: $(tail -3 "$dir/xvfb.log")" >&2
      exit 1
    fi
    display=":$(tr -d '\n' <"$dir/display_number")"
  fi
  echo "$display" >"$dir/display"
  # The accessibility bus that the session bus starts keeps its socket in the runtime folder,
  # one name per screen: a runtime folder of the walk's own keeps two walks' sockets apart.
  # Without DISPLAY it writes its address on no screen's root window, so it never takes over
  # the desktop's.
  mkdir -m 700 "$dir/runtime"
  if ! env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$dir/runtime" \
      dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$dir/address" 4>"$dir/pid" </dev/null; then
    echo "the walk's session bus did not start" >&2
    exit 1
  fi
  remember_start "$dir/pid"
  if ! DBUS_SESSION_BUS_ADDRESS="$(cat "$dir/address")" dbus-send --session --print-reply=literal --reply-timeout=10000 \
      --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >"$dir/a11y_address.raw" 2>"$dir/a11y.log"; then
    echo "the accessibility bus did not start (at-spi2-core: scripts/deps.sh installs it): $(cat "$dir/a11y.log")" >&2
    exit 1
  fi
  tr -d ' \n' <"$dir/a11y_address.raw" >"$dir/a11y_address"
  starting=
  exports "$dir"
}

stop_walk() {
  local dir="$1"
  end_process "$dir/program.pid"
  # The accessibility bus ends with the session bus it was started from.
  end_process "$dir/pid"
  end_process "$dir/xvfb.pid"
  rm -rf "$dir"
  echo stopped
}

case "${1:-}" in
  start) start ;;
  env)
    dir=$(walk_dir "${2:-}")
    exports "$dir" ;;
  run)
    shift
    [ $# -gt 0 ] || usage
    dir=$(walk_dir "")
    if [ -f "$dir/program.pid" ] && still_ours "$(cat "$dir/program.pid")" "$(cat "$dir/program.pid.start" 2>/dev/null)"; then
      echo "this walk runs process $(cat "$dir/program.pid") already: stop the walk first" >&2
      exit 1
    fi
    eval "$(exports "$dir")"
    # A session of its own: a Ctrl+C in this shell leaves it, and stop ends all it started.
    setsid "$@" </dev/null >"$dir/program.log" 2>&1 &
    echo $! >"$dir/program.pid"
    remember_start "$dir/program.pid"
    echo "started $1 as process $! (its output: $dir/program.log)" ;;
  stop)
    dir=$(walk_dir "${2:-}")
    stop_walk "$dir" ;;
  *) usage ;;
esac
