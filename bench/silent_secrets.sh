#!/usr/bin/env bash
# Runs payroll_bench again and again under a session bus of its own whose secret service never
# answers (bench/silent_secret_service.py), each run in a fresh home so that it asks the
# service: a request QtKeychain sends there ends at its time limit, and each run must still
# end with exit 0, whatever the late answers do. QtKeychain reaches the Secret Service through
# libsecret, which it loads when it runs: where the system has none, the script unpacks Debian's
# libsecret-1-0 into its own folder (apt-get download) for the runs alone.
#   bench/silent_secrets.sh [RUNS] [BENCH_ARGS...]   (default 20 runs; BUILD_DIR defaults to build)
# Builds payroll_bench first when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
runs="${1:-20}"
shift || true
bench="$build/payroll_bench"
[ -x "$bench" ] || cmake --build "$build" --target payroll_bench | cat
for tool in dbus-daemon /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh installs it" >&2; exit 1; }
done

dir=$(mktemp -d -t silent_secrets.XXXXXX)
service=
cleanup() {
  [ -z "$service" ] || kill "$service" 2>/dev/null || true
  [ ! -s "$dir/bus.pid" ] || kill "$(cat "$dir/bus.pid")" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$dir/address" 4>"$dir/bus.pid" </dev/null
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/address")
/usr/bin/python3 "$root/bench/silent_secret_service.py" >"$dir/service.log" 2>&1 &
service=$!
for _ in $(seq 1 100); do
  grep -q ready "$dir/service.log" && break
  kill -0 "$service" 2>/dev/null || { echo "the silent secret service did not start: $(cat "$dir/service.log")" >&2; exit 1; }
  sleep 0.1
done
grep -q ready "$dir/service.log" || { echo "the silent secret service did not start in 10 s" >&2; exit 1; }

if ! /sbin/ldconfig -p | grep -q 'libsecret-1\.so\.0'; then
  (cd "$dir" && apt-get download libsecret-1-0 >/dev/null 2>&1 && dpkg -x libsecret-1-0_*.deb libsecret) ||
    { echo "libsecret-1-0 could not be fetched: QtKeychain would not ask the Secret Service" >&2; exit 1; }
  lib=$(dirname "$(find "$dir/libsecret" -name 'libsecret-1.so.0' | head -1)")
  ln -sf libsecret-1.so.0 "$lib/libsecret-1.so"
  export LD_LIBRARY_PATH="$lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi

export QT_QPA_PLATFORM=offscreen
ok=0 failed=0
for i in $(seq 1 "$runs"); do
  start=$(date +%s)
  set +e
  # A home of its own for each run: no key file from an earlier run, so the run asks the secret
  # service, and never a desktop's stores.
  rm -rf "$dir/home"
  HOME="$dir/home" timeout 600 "$bench" "$@" >"$dir/run.log" 2>&1
  status=$?
  set -e
  limits=$(grep -c "no answer within" "$dir/run.log" || true)
  if [ "$status" -eq 0 ]; then
    ok=$((ok + 1))
    echo "run $i: ended (exit 0) in $(( $(date +%s) - start )) s, $limits requests ended at their time limit"
  else
    failed=$((failed + 1))
    echo "run $i: FAILED with exit $status after $(( $(date +%s) - start )) s, $limits requests ended at their time limit"
    tail -20 "$dir/run.log" | sed 's/^/    /'
  fi
done
echo "payroll_bench under a silent secret service: $ok of $runs runs ended cleanly"
echo "$ok passed, $failed failed"
[ "$failed" -eq 0 ]
