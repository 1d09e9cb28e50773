#!/usr/bin/env bash
# Plants each named fault in a copy of the tree, one at a time, rebuilds what changed and runs
# the money model as CI runs it (the replay corpus, then its random sequences), stopping at the
# first fault it finds. Every fault must be found. Not part of CI: it takes minutes per fault.
#
#   tests/e2e/money_model_mutants.sh            every fault
#   tests/e2e/money_model_mutants.sh NAME...    only these
#   MUTANTS_DIR=/tmp/x  the copies and their build folders
#   MUTANTS_CORPUS=0    random sequences only: whether the model finds the fault by itself
#   MUTANTS_JOBS=4      faults tried side by side, each model run on a core of its own
#   MONEY_MODEL_WITHOUT roads the model leaves aside (known faults not mended yet)
#
# Each fault gets a copy of the tree and of its build folder (build/, built first), seen at
# /work/src in a mount namespace of its own as the worktrees are: only the planted file and what
# links it are rebuilt, and the compiles share the compiler cache. Prints a table: fault, found
# by (corpus line or seed), steps after shrinking, and the corpus line of a sequence it found.
# Run from the tree's root.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work="${MUTANTS_DIR:-/tmp/money-model-mutants}"
mkdir -p "$work"
[ -x "$root/build/test_e2e" ] || { echo "build test_e2e in $root/build first" >&2; exit 2; }
# A copy of the tree as it is now (uncommitted edits too, times kept) and of its build folder.
make_copy() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$root" && git ls-files -co --exclude-standard -z | grep -zv '^build' | tar -c --null -T -) | tar -x -C "$1"
  cp -a "$root/build" "$1/build"
}
# One fault: its name, the file, the text, what it becomes.
faults=()
fault() { faults+=("$1"$'\x1f'"$2"$'\x1f'"$3"$'\x1f'"$4"); }

m=app/core/money
fault "window-stamped-at-press" "$m/money_write.cpp" \
  '    pressedBoot = intents->sinceBootMs();
    return record->key;' \
  '    pressedBoot = intents->sinceBootMs();
    record->keptAt = pressedAt;
    record->sentBoot = pressedBoot;
    record->sentKey = record->key;
    return record->key;'
fault "no-session-check-after-wait" "$m/money_write.cpp" \
  'const auto ended = [&] { return intents->session() != session; };' \
  'const auto ended = [&] { return false && intents->session() != session; };'
fault "closed-prompt-drops-earlier-attempt" "$m/money_write.cpp" \
  'if (rec && start.before) s->intents->putBack(rec, *start.before);' \
  'if (rec && start.before && !rec->earlier) s->intents->putBack(rec, *start.before);'
fault "clock-month-ahead-drops-stored" "$m/money_intents.cpp" \
  'if (at && wall >= keepMs && boot >= keepMs) continue;' \
  'if (at && wall >= keepMs) continue;'
fault "wall-clock-alone" "$m/money_intents.cpp" \
  'return std::max({wall, boot, qint64(0)});' \
  'return std::max({wall, qint64(0)});'
fault "unknown-end-drops-key" "$m/money_intents.cpp" \
  '    if (outcome == MoneyOutcome::unknown) {
        r->unknown = true;' \
  '    if (outcome == MoneyOutcome::unknown && false) {
        r->unknown = true;'
fault "lost-answers-not-stored" "$m/money_intents.cpp" \
  'if (!kept.unknown || kept.key.isEmpty()) return std::nullopt;' \
  'if (true || kept.key.isEmpty()) return std::nullopt;'
fault "sign-out-drops-stored-keys" "$m/money_intents.cpp" \
  '    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    s->dirty = false;
    s->synced = false;' \
  '    if (s->store && !s->loadedUser.isEmpty()) {
        auto gone = s->store->remove(MoneyIntents::storeKeyOf(s->loadedUser));
        co_await std::move(gone);
    }
    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    s->dirty = false;
    s->synced = false;'
fault "sign-out-leaves-dialogs-open" "app/features/auth/presentation/controllers/auth_controller.cpp" \
  'QCoro::Task<> closeSessionSurfacesStep() {
    ModalOverlay::endSession();' \
  'QCoro::Task<> closeSessionSurfacesStep() {'
fault "stored-boot-reading-ignored" "$m/money_intents.cpp" \
  'if (e["bootId"].toString() == moneyIntentsBootId(*s) && !e["bootId"].toString().isEmpty()) sentBoot = e["boot"].toInt64();' \
  'if (false) sentBoot = e["boot"].toInt64();'
fault "new-key-dropped-earlier-unstored" "$m/money_intents.cpp" \
  '    if (!r->earlier && !r->unknown) return;
    r->earlier.reset();' \
  '    if (!r->earlier && !r->unknown) return;
    r->earlier.reset();
    r->unknown = false;'
fault "same-payment-no-keeps-no-earlier" "$m/money_intents.cpp" \
  'if (!r->earlier && r->unknown && !r->key.isEmpty()) r->earlier = before(*r);' \
  'if (false) r->earlier = before(*r);'

mapfile -t only < <(printf '%s\n' "$@")
in_copy() { local c=$1; shift; unshare -m bash -c 'mount --bind "$0" /work/src && cd /work/src && exec "$@"' "$c" "$@"; }
# Builds the copy and runs the model there; its log in $dir/model.log.
run_model() {
  local dir=$1 cpu=$2 corpus=${MUTANTS_CORPUS:-1}
  in_copy "$dir/src" bash -c "JOBS=\${JOBS:-6} BUILD_TYPE=Check TARGETS=test_e2e scripts/build.sh >'$dir/build.log' 2>&1 || { echo 'BUILD FAILED' >'$dir/model.log'; exit 3; }
    if [ $corpus = 0 ]; then : >tests/e2e/money_model_corpus.txt; fi
    QT_QPA_PLATFORM=offscreen TEST_SOURCE_DIR=/work/src MONEY_MODEL_STOP=1 MONEY_MODEL_WITHOUT='${MONEY_MODEL_WITHOUT:-}' \
      taskset -c $cpu build/test_e2e --gtest_filter='MoneyModel.*' >'$dir/model.log' 2>&1; exit 0" || true
}
found_of() {
  local log="$1/model.log"
  if grep -q '^\[ money model \] found at seed' "$log"; then
    sed -n 's/^\[ money model \] found at seed \([0-9]*\) in \([0-9]*\) steps: \(.*\)$/seed \1|\2|\3/p' "$log" | head -1
  elif grep -q '^\[ money model \] found in the corpus' "$log"; then
    local name n
    name=$(sed -n 's/^\[ money model \] found in the corpus (\(.*\)): .*$/\1/p' "$log" | head -1)
    n=$(grep -F "$name | " "$root/tests/e2e/money_model_corpus.txt" | head -1 | sed 's/^.* | //' | awk -F' ; ' '{print NF}')
    echo "corpus: $name|$n|$(sed -n 's/^\[ money model \] found in the corpus ([^)]*): //p' "$log" | head -1)"
  fi
}
plant() {
  python3 -c '
import sys
path, old, new = sys.argv[1:4]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(1)
open(path, "w").write(text.replace(old, new))
' "$1" "$2" "$3"
}

# The tree unchanged first: the model must pass on it, or no fault's finding means anything.
if [ "${MUTANTS_SKIP_UNCHANGED:-0}" != 1 ]; then
  echo "== the tree as it is"
  make_copy "$work/unchanged/src"
  run_model "$work/unchanged" "${MUTANTS_CPU:-0}"
  if grep -q '^\[ money model \] found\|BUILD FAILED' "$work/unchanged/model.log"; then
    echo "the model fails on the unchanged tree:"; grep '^\[ money model \]\|BUILD FAILED' "$work/unchanged/model.log"; exit 1
  fi
  grep '^\[ money model \] [0-9]* sequences' "$work/unchanged/model.log" || true
  rm -rf "$work/unchanged"
fi

jobs=${MUTANTS_JOBS:-4}
names=()
slot=0
for f in "${faults[@]}"; do
  IFS=$'\x1f' read -r -d '' name file from to < <(printf '%s\x1f' "$f") || true
  if [ ${#only[@]} -gt 0 ] && [ -n "${only[0]}" ] && ! printf '%s\n' "${only[@]}" | grep -qx "$name"; then continue; fi
  dir="$work/$name"
  names+=("$name")
  echo "== $name (core $((${MUTANTS_CPU:-0} + slot)))"
  (
    make_copy "$dir/src"
    if plant "$dir/src/$file" "$from" "$to"; then run_model "$dir" $((${MUTANTS_CPU:-0} + slot)); else echo "NOT PLANTED" >"$dir/model.log"; fi
  ) &
  slot=$(((slot + 1) % jobs))
  if [ "$slot" = 0 ]; then wait; fi
done
wait

echo
echo "| fault | found by | steps after shrinking | what the model saw |"
echo "|---|---|---|---|"
missed=0
for name in "${names[@]}"; do
  dir="$work/$name"
  if grep -q 'NOT PLANTED' "$dir/model.log"; then got="not planted (the code it changes is not there)|-|-"
  elif grep -q 'BUILD FAILED' "$dir/model.log"; then got="the copy did not build|-|-"; missed=1
  else got=$(found_of "$dir"); [ -n "$got" ] || { got="NOT FOUND|-|-"; missed=1; }
  fi
  IFS='|' read -r a b c <<<"$got"
  echo "| $name | $a | $b | $c |"
done
echo
for name in "${names[@]}"; do
  grep -h '^\[ money model \] corpus:' "$work/$name/model.log" 2>/dev/null | head -1 | sed "s/^\[ money model \] corpus: /$name | /" || true
done
[ "$missed" = 0 ]
