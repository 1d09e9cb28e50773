#!/usr/bin/env bash
# A private session bus for the screen-reader walk: the program started under it (try-window)
# and walk.py meet on its accessibility bus.
#   eval "$(tools/a11y_walk/bus.sh start)"   starts the bus, prints the exports to use
#   eval "$(tools/a11y_walk/bus.sh env)"     the exports of the running bus (a new shell)
#   tools/a11y_walk/bus.sh stop
set -euo pipefail
state="$(dirname "$(mktemp -u)")/a11y_walk"
mkdir -p "$state"
exports() {
  echo "export DBUS_SESSION_BUS_ADDRESS='$(cat "$state/address")'"
  echo "export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0"
}
case "${1:-}" in
  start)
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$state/address" 4>"$state/pid"
    exports ;;
  env) exports ;;
  stop)
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/pid" "$state/address"; echo stopped ;;
  *) sed -n '2,7p' "$0"; exit 2 ;;
esac
