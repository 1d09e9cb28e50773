#!/usr/bin/env bash
# Plants each named fault in the tree, one at a time, rebuilds what changed and runs the money
# model as CI runs it (the replay corpus, then its random sequences), stopping at the first fault
# it finds. Every fault must be found. Not part of CI: it takes a minute or more per fault.
#
#   tests/e2e/money_model_mutants.sh            every fault
#   tests/e2e/money_model_mutants.sh NAME...    only these
#   MUTANTS_CORPUS=0    random sequences only: whether the model finds the fault by itself
#   MUTANTS_CORPUS=FILE that corpus instead of the tree's (with MONEY_MODEL_SEQUENCES=0: a quick probe)
#   MUTANTS_CHECK=1     only whether every fault still plants (its text is in the tree), no build
#   MUTANTS_SKIP_UNCHANGED=1  no run of the unchanged tree first
#   MUTANTS_CPU=n       the core the model runs on (taskset, when there is one)
#   MUTANTS_JOBS=n      faults tried side by side in copies of the tree (needs mount namespaces)
#   BUILD_DIR, BUILD_TYPE, JOBS  as for scripts/build.sh (build/, Check)
#   MONEY_MODEL_SEQUENCES, MONEY_MODEL_WITHOUT  passed to the model as they are
#
# One at a time (the default, any checkout): the planted file is copied aside first and put back
# after its run, also on a failed build, Ctrl-C or any other end, so the tree ends as it began
# (`git status` shows none of the plants). The file comes back with a new time stamp, so the next
# build compiles it again; at the end build/ is rebuilt from the tree as it is.
# Side by side: each fault gets a copy of the tree and of its build folder, seen at the tree's
# own path in a mount namespace of its own (the build folder names that path); only the planted
# file and what links it are rebuilt, and the compiles share the compiler cache.
#
# Prints a table: fault | found by (corpus line or seed) | steps after shrinking | what the model
# saw, then the corpus line of each sequence found at a seed. Run from anywhere in the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build="${BUILD_DIR:-$root/build}"
work=$(mktemp -d "${TMPDIR:-/tmp}/money-model-mutants.XXXXXX")

# One fault: its name, the file, then pairs of a text and what it becomes.
faults=()
fault() {
  local IFS=$'\x1e'
  faults+=("$*")
}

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
  '    } else if (rec && start.before) {' \
  '    } else if (rec && start.before && !rec->earlier) {'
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
  'if (kept.key.isEmpty() || (!kept.unknown && kept.sentKey != kept.key)) return std::nullopt;' \
  'if (true || kept.key.isEmpty()) return std::nullopt;'
fault "no-write-ahead" "$m/money_intents.cpp" \
  'if (kept.key.isEmpty() || (!kept.unknown && kept.sentKey != kept.key)) return std::nullopt;' \
  'if (kept.key.isEmpty() || !kept.unknown) return std::nullopt;'
fault "sign-out-drops-stored-keys" "$m/money_intents.cpp" \
  '    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    moneyIntentsDropUnsaved(*s);
    s->synced = false;' \
  '    if (s->store && !s->loadedUser.isEmpty()) {
        auto gone = s->store->remove(MoneyIntents::storeKeyOf(s->loadedUser));
        co_await std::move(gone);
    }
    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    moneyIntentsDropUnsaved(*s);
    s->synced = false;'
fault "sign-out-leaves-overlays-open" "app/features/auth/presentation/controllers/auth_controller.cpp" \
  'QCoro::Task<> closeSessionSurfacesStep() {
    ModalOverlay::endSession();' \
  'QCoro::Task<> closeSessionSurfacesStep() {'
fault "sign-out-leaves-plain-dialogs-open" "app/core/widgets/modal_overlay.cpp" \
  '        if (d) d->reject();' \
  '        if (d && false) d->reject();'
fault "stored-boot-reading-ignored" "$m/money_intents.cpp" \
  'if (e["bootId"].toString() == moneyIntentsBootId(*s) && !e["bootId"].toString().isEmpty()) sentBoot = e["boot"].toInt64();' \
  'if (false) sentBoot = e["boot"].toInt64();'
fault "new-key-clears-earlier-unknown" "$m/money_intents.cpp" \
  '    r->sentBoot = atBoot;
    r->earlier.reset();
    return true;' \
  '    const bool replaced = r->earlier.has_value();
    r->sentBoot = atBoot;
    r->earlier.reset();
    return !replaced;'
fault "new-attempt-keeps-no-earlier" "$m/money_intents.cpp" \
  'if (!r->earlier && r->unknown && !r->key.isEmpty()) r->earlier = before(*r);' \
  'if (false) r->earlier = before(*r);'
fault "check-again-sends-another-pages-key" "$m/money_write.cpp" \
  'if (checking && !moneyWriteStillLost(*rec, *checking)) co_return moneyWriteMovedOn(s, rec, *checking);' \
  'if (checking && false) co_return moneyWriteMovedOn(s, rec, *checking);'
fault "yes-not-read-again-after-question" "$m/money_write.cpp" \
  '            if (!(moneyWriteStillLost(*rec, asked) && rec->unverifiable)) {' \
  '            if (false) {' \
  '    if (agreed && !(moneyWriteStillLost(*rec, *agreed) && rec->unverifiable)) co_return moneyWriteMovedOn(s, rec, *agreed);' \
  ''
fault "yes-not-read-again-after-pin" "$m/money_intents.cpp" \
  'if (stale) throw std::runtime_error("the payment'"'"'s attempt ended before it was sent");' \
  'if (stale && false) throw std::runtime_error("");'
fault "settle-sheet-hides-lost-answer" "app/features/company/presentation/treasury/settle_sheet.cpp" \
  '    l->addWidget(new LostAnswerView(&lost_));
' \
  '' \
  '    f->addWidget(errorText_);
' \
  '    f->addWidget(errorText_);
    f->addWidget(new LostAnswerView(&lost_));
'
fault "card-checkout-never-unknown" "app/features/trades/presentation/controllers/trade_detail_funding.cpp" \
  '            } catch (const CardCheckoutUnconfirmed&) {
                return MoneyOutcome::unknown;' \
  '            } catch (const CardCheckoutUnconfirmed&) {
                return MoneyOutcome::refused;'
fault "deal-release-asked-as-new-payment" "app/features/trades/presentation/controllers/trade_detail_new_payment_words.cpp" \
  '} else if (a == u"trade_confirm" || a == u"escrow_release") {' \
  '} else if (false) {'
fault "agreed-new-payment-hidden-from-reloads" "$m/money_intents.cpp" \
  'else if (r->earlier && r->earlier->unknown && !r->earlier->key.isEmpty()) lost.emplace_back(r->intent, r->earlier->keptAt);' \
  ''
fault "esim-hold-keeps-its-key" "app/features/identity/presentation/controllers/esim_number_selection_controller.cpp" \
  '        [numbers, inventoryId, confirming, phase](QString key) {
            phase(EsimNumberPhase::reserving);' \
  '        [numbers, inventoryId, confirming, phase](QString key) {
            static QString kept;
            if (kept.isEmpty()) kept = key;
            key = kept;
            phase(EsimNumberPhase::reserving);'

# Plants one fault's pairs in the tree at $1; false when a text is not there exactly once.
plant() {
  python3 - "$@" <<'EOF'
import sys
root, fault = sys.argv[1], sys.argv[2].split("\x1e")
path, pairs = root + "/" + fault[1], fault[2:]
text = open(path, encoding="utf-8").read()
for old, new in zip(pairs[0::2], pairs[1::2]):
    if text.count(old) != 1:
        sys.exit(1)
    text = text.replace(old, new)
open(path, "w", encoding="utf-8").write(text)
EOF
}
field() { local IFS=$'\x1e'; local a=($1); echo "${a[$2]}"; }

selected=()
for f in "${faults[@]}"; do
  name=$(field "$f" 0)
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  selected+=("$f")
done
[ ${#selected[@]} -gt 0 ] || { echo "no fault of that name" >&2; exit 2; }

# A corpus with no sequence, for the runs of the random sequences alone, or one given.
mkdir -p "$work/nocorpus/tests/e2e"
case "${MUTANTS_CORPUS:-1}" in
  0) echo "# no sequence: the random ones alone" >"$work/nocorpus/tests/e2e/money_model_corpus.txt" ;;
  1) ;;
  *) cp "$MUTANTS_CORPUS" "$work/nocorpus/tests/e2e/money_model_corpus.txt" ;;
esac

# The model as CI runs it, in the tree at $1 built in $2; its log in $3.
run_model() {
  local src=$1 bld=$2 log=$3 sources=$1
  [ "${MUTANTS_CORPUS:-1}" != 1 ] && sources="$work/nocorpus"
  local pin=()
  command -v taskset >/dev/null && [ -n "${MUTANTS_CPU:-}" ] && pin=(taskset -c "$4")
  (cd "$src" && QT_QPA_PLATFORM=offscreen TEST_SOURCE_DIR="$sources" MONEY_MODEL_STOP=1 \
    "${pin[@]}" "$bld/test_e2e" --gtest_filter='MoneyModel.*' >"$log" 2>&1) || true
}
build_tree() {
  (cd "$1" && BUILD_DIR="$2" BUILD_TYPE="${BUILD_TYPE:-Check}" TARGETS=test_e2e JOBS="${JOBS:-2}" scripts/build.sh >"$3" 2>&1)
}

if [ "${MUTANTS_CHECK:-0}" = 1 ]; then
  bad=0
  for f in "${selected[@]}"; do
    name=$(field "$f" 0)
    mkdir -p "$work/check/$(dirname "$(field "$f" 1)")"
    cp "$(field "$f" 1)" "$work/check/$(field "$f" 1)"
    if plant "$work/check" "$f"; then echo "plants: $name"; else echo "DOES NOT PLANT: $name"; bad=1; fi
  done
  rm -rf "$work"
  exit $bad
fi

# The tree unchanged first: the model must pass on it, or no fault's finding means anything.
cpu=${MUTANTS_CPU:-0}
if [ "${MUTANTS_SKIP_UNCHANGED:-0}" != 1 ]; then
  echo "== the tree as it is"
  build_tree "$root" "$build" "$work/unchanged.build.log" || { echo "the tree does not build: $work/unchanged.build.log" >&2; exit 1; }
  run_model "$root" "$build" "$work/unchanged.log" "$cpu"
  if grep -q '^\[ money model \] found\|^\[  FAILED  \]' "$work/unchanged.log" || ! grep -q '^\[  PASSED  \]' "$work/unchanged.log"; then
    echo "the model fails on the unchanged tree ($work/unchanged.log):"; grep '^\[ money model \]' "$work/unchanged.log" || tail -5 "$work/unchanged.log"; exit 1
  fi
  grep '^\[ money model \] [0-9]* sequences' "$work/unchanged.log" || true
fi

# Side by side, in copies seen at the tree's own path.
jobs=${MUTANTS_JOBS:-1}
in_ns=()
if [ "$jobs" -gt 1 ]; then
  if unshare -m true 2>/dev/null; then in_ns=(unshare -m)
  elif unshare -rm true 2>/dev/null; then in_ns=(unshare -rm)
  else echo "no mount namespaces here: one fault at a time" >&2; jobs=1
  fi
fi

# One at a time, in the tree itself: whatever ends the script, the planted file goes back.
planted=""
restore() {
  if [ -n "$planted" ]; then
    cat "$work/original" >"$root/$planted"
    touch "$root/$planted"
    planted=""
  fi
}
finish() {
  local rc=$?
  restore
  rm -rf "$work"
  exit $rc
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

names=()
if [ "$jobs" = 1 ]; then
  for f in "${selected[@]}"; do
    name=$(field "$f" 0)
    file=$(field "$f" 1)
    names+=("$name")
    mkdir -p "$work/$name"
    echo "== $name"
    cp "$root/$file" "$work/original"
    planted=$file
    if ! plant "$root" "$f"; then echo "NOT PLANTED" >"$work/$name/model.log"
    elif ! build_tree "$root" "$build" "$work/$name/build.log"; then echo "BUILD FAILED" >"$work/$name/model.log"; tail -20 "$work/$name/build.log"
    else run_model "$root" "$build" "$work/$name/model.log" "$cpu"
    fi
    restore
  done
  # build/ as the tree is again (the compiler cache still holds it).
  echo "== rebuilding the tree as it is"
  build_tree "$root" "$build" "$work/rebuild.log" || echo "the rebuild of the unchanged tree failed: run scripts/build.sh" >&2
else
  slot=0
  for f in "${selected[@]}"; do
    name=$(field "$f" 0)
    names+=("$name")
    dir="$work/$name"
    echo "== $name (core $((cpu + slot)))"
    (
      mkdir -p "$dir/src"
      (cd "$root" && git ls-files -co --exclude-standard -z | grep -zv '^build' | tar -c --null -T -) | tar -x -C "$dir/src"
      cp -a "$build" "$dir/build"
      # The mount point of the build folder, when it lies inside the tree.
      case "$build" in "$root"/*) mkdir -p "$dir/src/${build#"$root"/}" ;; esac
      if ! plant "$dir/src" "$f"; then echo "NOT PLANTED" >"$dir/model.log"; exit 0; fi
      # The copy and its build folder take the tree's and build/'s places in a namespace of their own.
      "${in_ns[@]}" bash -c 'mount --bind "$1" "$2" && mount --bind "$3" "$4" && shift 4 && "$@"' _ \
        "$dir/src" "$root" "$dir/build" "$build" bash -c "$(declare -f build_tree run_model); work='$work'; MUTANTS_CORPUS='${MUTANTS_CORPUS:-1}'; MUTANTS_CPU='${MUTANTS_CPU:-}';
          build_tree '$root' '$build' '$dir/build.log' || { echo 'BUILD FAILED' >'$dir/model.log'; exit 0; }
          run_model '$root' '$build' '$dir/model.log' $((cpu + slot))" || echo "BUILD FAILED" >"$dir/model.log"
      rm -rf "$dir/src" "$dir/build"
    ) &
    slot=$(((slot + 1) % jobs))
    # A pool: the next fault starts as soon as one ends.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  done
  wait
fi

found_of() {
  local log="$1/model.log"
  if grep -q '^\[ money model \] found at seed' "$log"; then
    sed -n 's/^\[ money model \] found at seed \([0-9]*\) in \([0-9]*\) steps: \(.*\)$/seed \1|\2|\3/p' "$log" | head -1
  elif grep -q '^\[ money model \] found in the corpus' "$log"; then
    local name n
    name=$(sed -n 's/^\[ money model \] found in the corpus (\(.*\)): .*$/\1/p' "$log" | head -1)
    local corpus="$root/tests/e2e/money_model_corpus.txt"
    [ "${MUTANTS_CORPUS:-1}" != 1 ] && corpus="$work/nocorpus/tests/e2e/money_model_corpus.txt"
    n=$(grep -F "$name | " "$corpus" | head -1 | sed 's/^[^|]* | //' | awk -F' ; ' '{print NF}')
    # The fault's words hold no colon, so the name (which may hold brackets) runs to the last "): ".
    echo "corpus: $name|$n|$(sed -n 's/^\[ money model \] found in the corpus (.*): //p' "$log" | head -1)"
  fi
}

echo
echo "| fault | found by | steps after shrinking | what the model saw |"
echo "|---|---|---|---|"
missed=0
for name in "${names[@]}"; do
  dir="$work/$name"
  if grep -q 'NOT PLANTED' "$dir/model.log"; then got="not planted (its text is not in the tree)|-|-"; missed=1
  elif grep -q 'BUILD FAILED' "$dir/model.log"; then got="the planted tree did not build|-|-"; missed=1
  else got=$(found_of "$dir"); [ -n "$got" ] || { got="NOT FOUND|-|$(grep -h '^\[ money model \] [0-9]* sequences' "$dir/model.log" | head -1 | sed 's/^\[ money model \] //')"; missed=1; }
  fi
  IFS='|' read -r a b c <<<"$got"
  echo "| $name | $a | $b | $c |"
done
echo
for name in "${names[@]}"; do
  grep -h '^\[ money model \] corpus:' "$work/$name/model.log" 2>/dev/null | head -1 | sed "s/^\[ money model \] corpus: /$name | /" || true
done
if [ -n "${MUTANTS_KEEP_LOGS:-}" ]; then mkdir -p "$MUTANTS_KEEP_LOGS" && cp -r "$work"/* "$MUTANTS_KEEP_LOGS"/ 2>/dev/null || true; fi
[ "$missed" = 0 ]
