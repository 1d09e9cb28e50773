#!/usr/bin/env bash
# The screen-reader walk on the real program, on a virtual screen of its own: its tree, keys,
# Tab and check commands read the program the walk started even when another one joined the
# bus first, key presses reach that program's window, and a second walk on the same screen has
# buses of its own, whose stop leaves the first walk running.
# With the walk's page program (walk_pages), check finds nothing on the pages a person walks
# most (home, wallet, send money and its contacts, deals, contracts and the new contract's
# types, a conversation, the vault and a paper's pages, the account, the reels and their
# comments, the deal form's delivery day) and on pages with rows of one choice (heard as radio
# buttons), in both languages, hears the delivery day's calendar tell of the day each arrow
# moves to, and reports every fault planted on a page of its own.
#   walk_test.sh PROGRAM [PAGES]     (the host program of a build, its walk_pages)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program="$1"
pages="${2:-}"
walk="$here/walk.py"
bus="$here/bus.sh"
for tool in Xvfb xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh installs it" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi is missing: scripts/deps.sh installs it" >&2; exit 1; }

# Never the desktop's screen or buses: keys pressed there would land in a person's windows.
unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS A11Y_WALK_DIR
work=$(mktemp -d)
walks=()
page_pids=()
decoy=
stranger=
cleanup() {
  [ -z "$decoy" ] || kill -- "-$decoy" 2>/dev/null || true
  [ -z "$stranger" ] || kill -- "-$stranger" 2>/dev/null || true
  # Page checks still running (the walk was stopped) end, each stopping its own walk.
  for pid in "${page_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${page_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for w in "${walks[@]}"; do [ ! -d "$w" ] || "$bus" stop "$w" >/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Runs and is not an ended process waiting to be reaped.
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}

fail() {
  echo "FAIL: $*" >&2
  for w in "${walks[@]}"; do [ ! -f "$w/program.log" ] || { echo "--- the program's output:" >&2; tail -20 "$w/program.log" >&2; }; done
  exit 1
}

# The environment of a home of its own for each program: its one-instance lock, settings and
# profile.
home() {
  local home="$work/$1"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  home_env=(HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
            XDG_DATA_HOME="$home/data")
}

eval "$("$bus" start)"
walks+=("$A11Y_WALK_DIR")

# Another program on the same bus and screen, there first: the walk must not read it.
home decoy
env "${home_env[@]}" setsid "$program" </dev/null >"$work/decoy.log" 2>&1 &
decoy=$!
for _ in $(seq 1 60); do
  xdotool search --onlyvisible --pid "$decoy" >/dev/null 2>&1 && break
  kill -0 "$decoy" 2>/dev/null || fail "the first program ended: $(tail -5 "$work/decoy.log")"
  sleep 0.5
done

home walked
env "${home_env[@]}" "$bus" run "$program" >/dev/null
walked=$(cat "$A11Y_WALK_DIR/program.pid")

# The tree, once the page has its controls (the program draws its first page after the window).
tree=
for _ in $(seq 1 60); do
  tree=$("$walk" tree) || fail "tree: $tree"
  grep -q 'push button "[^"]' <<<"$tree" && break
  sleep 0.5
done
grep -q 'push button "[^"]' <<<"$tree" || fail "no named button in the tree:"$'\n'"$tree"
[ "$(head -1 <<<"$tree")" = "process $walked" ] || fail "the tree is of $(head -1 <<<"$tree"), not of process $walked (the first program is $decoy)"

# Tab: each stop it lands on is named, inside the window.
tabs=$("$walk" tabs 6) || fail "tabs: $tabs"
grep -q '^push button "[^"]' <<<"$tabs" || fail "Tab reached no named button:"$'\n'"$tabs"
! grep -q 'lost to the window\|outside the window\|unnamed stop' <<<"$tabs" || fail "tabs:"$'\n'"$tabs"

# to: Tab on until the keyboard is on the last named stop that tabs passed.
target=$(grep -o '^push button "[^"]*"' <<<"$tabs" | tail -1 | sed 's/^push button "\(.*\)"$/\1/')
to=$("$walk" to "$target" 20) || fail "to \"$target\": $to"
grep -qF "at: push button \"$target\"" <<<"$to" || fail "to \"$target\": $to"

# keys: a reader hears the focus move that a Tab makes, in the walked program.
keys=$("$walk" keys Tab) || fail "keys: $keys"
grep -q '^object:state-changed:focused: ' <<<"$keys" || fail "keys Tab: no focus move heard:"$'\n'"$keys"
grep -q '^focus: [a-z ]* "[^"]' <<<"$keys" || fail "keys Tab: focus on nothing named:"$'\n'"$keys"

# check: it reads the page through (its findings are the program's, not this test's).
check=$("$walk" check) || fail "check: $check"
grep -q '^focus: ' <<<"$check" || fail "check:"$'\n'"$check"

# A second walk on the same screen: buses of its own; its stop leaves the first running.
first_bus="$DBUS_SESSION_BUS_ADDRESS" first_a11y=$(cat "$A11Y_WALK_DIR/a11y_address") first_dir="$A11Y_WALK_DIR"
second=$("$bus" start)
walks+=("$(sed -n "s/^export A11Y_WALK_DIR='\(.*\)'$/\1/p" <<<"$second")")
grep -qF "DISPLAY='$DISPLAY'" <<<"$second" || fail "the second walk took another screen:"$'\n'"$second"
second_a11y=$(cat "${walks[1]}/a11y_address")
! grep -qF -e "$first_bus" -e "$first_dir" <<<"$second" && [ "$second_a11y" != "$first_a11y" ] ||
  fail "the second walk shares the first's buses:"$'\n'"$second"$'\n'"$second_a11y"
(eval "$second"; ! "$walk" tree >/dev/null 2>&1) || fail "the second walk, which started no program, read one"
# The second walk's program ends, and its number now belongs to another process (in a
# session of its own, as a program the walk started would be): stop leaves that one alone.
(eval "$second"; "$bus" run true >/dev/null)
second_program=$(cat "${walks[1]}/program.pid")
for _ in $(seq 1 20); do kill -0 "$second_program" 2>/dev/null || break; sleep 0.1; done
sleep 0.1
setsid sleep 300 </dev/null >/dev/null 2>&1 &
stranger=$!
echo "$stranger" >"${walks[1]}/program.pid"
"$bus" stop "${walks[1]}" >/dev/null
alive "$stranger" || fail "stop ended process $stranger, which held the walk's number but was not its program"
kill -- "-$stranger" 2>/dev/null || true
stranger=
focus=$("$walk" focus) || fail "the first walk after the second's stop: $focus"
grep -q '^focus: ' <<<"$focus" || fail "the first walk after the second's stop: $focus"

# A start whose bus fails ends the screen it started and removes its folder.
mkdir -p "$work/fakebin" "$work/tmp"
cat >"$work/fakebin/dbus-daemon" <<EOF
#!/bin/sh
cp "\$(dirname "\$(readlink /proc/self/fd/3)")/xvfb.pid" "$work/xvfb_seen"
exit 1
EOF
chmod +x "$work/fakebin/dbus-daemon"
failed=$(env -u DISPLAY PATH="$work/fakebin:$PATH" TMPDIR="$work/tmp" "$bus" start 2>/dev/null) && fail "start went on without its bus"
[ -z "$failed" ] || fail "a failed start printed exports: $failed"
[ -s "$work/xvfb_seen" ] || fail "the failing start reached no bus step"
! alive "$(cat "$work/xvfb_seen")" || fail "a failed start left its screen running"
[ -z "$(ls -A "$work/tmp")" ] || fail "a failed start left its folder: $(ls "$work/tmp")"

# stop takes only a walk's folder, since it removes it.
! (unset A11Y_WALK_DIR; "$bus" stop) 2>/dev/null || fail "stop without a walk went on"
! "$bus" stop "$work" 2>/dev/null && [ -d "$work/walked" ] || fail "stop took a folder that is no walk's"

# stop ends the walk's program, bus and screen.
daemon=$(cat "$A11Y_WALK_DIR/pid")
"$bus" stop >/dev/null
for _ in $(seq 1 20); do alive "$walked" || break; sleep 0.25; done
! alive "$walked" || fail "the walked program outlived stop"
! alive "$daemon" || fail "the walk's bus outlived stop"
[ ! -d "$first_dir" ] || fail "stop left the walk's folder"
echo "the walk read process $walked (not $decoy): $(grep -c . <<<"$tree") nodes, Tab stops:"
grep -o '^[a-z ]* "[^"]*"' <<<"$tabs"
[ -n "$pages" ] || exit 0

# One page in a walk of its own: started, waited for until it shows a named control, brought
# where the keys lead (walk.py to WORDS, then keys), then checked. Its program has a home of its
# own, as pages walked at once (below) each need one.
walk_page() {
  local lang="$1" scene="$2" to="${3:-}" then="${4:-}" shown=
  unset DISPLAY A11Y_WALK_DIR
  # A stop asked for while the walk starts waits until the walk is listed, to be stopped with it.
  trap 'stop_asked=1' TERM
  eval "$("$bus" start)"
  walks+=("$A11Y_WALK_DIR")
  trap 'exit 1' TERM
  [ -z "${stop_asked:-}" ] || exit 1
  home "page-$lang-$scene-$BASHPID"
  env "${home_env[@]}" "$bus" run "$pages" "$lang" "$scene" >/dev/null
  for _ in $(seq 1 60); do
    shown=$("$walk" tree 2>&1) || fail "$scene ($lang): tree: $shown"
    grep -q '\(push button\|check box\|text\|list\) "[^"]' <<<"$shown" && break
    sleep 0.5
  done
  if [ -n "$to" ]; then
    "$walk" to "$to" 40 >/dev/null || fail "$scene ($lang): Tab never reached \"$to\""
    "$walk" keys Return >/dev/null || fail "$scene ($lang): Return"
    sleep 1
  fi
  page_check=$("$walk" check) || fail "$scene ($lang): check: $page_check"
  page_tree=$("$walk" tree) || fail "$scene ($lang): tree: $page_tree"
  # One key at a time: what a reader is told of each is read before the next moves on.
  page_keys=() key_heard=
  for key in $then; do
    key_heard=$("$walk" keys "$key") || fail "$scene ($lang): keys $key: $key_heard"
    page_keys+=("$key_heard")
  done
  "$bus" stop >/dev/null
}

# The page checks run a few at once, each in a walk of its own (its screen, its buses, its
# program's home): a walk waits most of its time (for its program to start, for focus events
# heard over seconds, for the page to answer a key), a third of a core on average. Each
# check's output is shown in the order they were started, and the first that failed fails the
# whole walk.
pages_at_once=3
page_outputs=()
running_pages() {
  local n=0 pid
  for pid in "${page_pids[@]}"; do ! kill -0 "$pid" 2>/dev/null || n=$((n + 1)); done
  echo "$n"
}
start_page() {
  while [ "$(running_pages)" -ge "$pages_at_once" ]; do wait -n 2>/dev/null || true; done
  local out="$work/page-check-${#page_outputs[@]}.log"
  (
    walks=()
    trap 'for w in "${walks[@]}"; do [ ! -d "$w" ] || "$bus" stop "$w" >/dev/null || true; done' EXIT
    trap 'exit 1' TERM
    "$@"
  ) >"$out" 2>&1 &
  page_pids+=($!)
  page_outputs+=("$out")
}
finish_pages() {
  local i status
  for i in "${!page_pids[@]}"; do
    status=0
    wait "${page_pids[$i]}" || status=$?
    cat "${page_outputs[$i]}"
    if [ "$status" != 0 ]; then
      # The others end their pages and stop their walks first.
      for pid in "${page_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
      page_pids=()
      exit 1
    fi
  done
  page_pids=() page_outputs=()
}

# The pages walked, as they open or with the sheet a control opens (Tab to the control named,
# then Return). "whole": nothing is found on them; "named": none of the faults a reader hears
# on a page of any length (an action named by an id, controls heard alike, a focus event from
# a control that did not take the keyboard), while a long page's lower part may stand outside
# the walk's window.
#   scene|the control in Arabic|... in English|what it opens|whole or named
walked_pages=(
  "contracts_home||||whole"
  "vault_home||||whole"
  "vault_item_pdf||||whole"
  "trade_create|موعد التسليم|Delivery date|its date sheet|whole"
  "contract_wizard_step_0||||whole"
  "chat_thread_bubbles||||whole"
  "reels_comments_loaded||||whole"
  "wallet_send_money|اختر من جهات الاتصال|Pick from contacts|its contacts|whole"
  "home_shell||||named"
  "wallet_home||||named"
  "account_page||||named"
  "reels_feed_for_you||||named"
)
check_walked_page() {
  local lang="$1" row="$2" scene ar en opens whole to findings
  IFS='|' read -r scene ar en opens whole <<<"$row"
  if [ "$lang" = ar ]; then to="$ar"; else to="$en"; fi
  walk_page "$lang" "$scene" "$to"
  findings=$(grep -v '^focus: ' <<<"$page_check")
  if [ "$whole" = whole ]; then
    [ "$findings" = "no findings" ] || fail "$scene ($lang)${opens:+, $opens}:"$'\n'"$page_check"
  else
    ! grep -qi 'action named by an id\|controls heard alike\|focus event' <<<"$findings" || fail "$scene ($lang):"$'\n'"$page_check"
  fi
  echo "$scene ($lang)${opens:+, $opens}: $([ "$whole" = whole ] && echo "no findings" || echo "none of the faults heard")"
}
for lang in ar en; do
  for row in "${walked_pages[@]}"; do
    start_page check_walked_page "$lang" "$row"
  done
done

# A calendar's days (the deal form's delivery day): each arrow is told as the day the keyboard
# moves to, the cell the reader then reads, never another one.
check_calendar() {
  local lang="$1" to heard told drawn
  if [ "$lang" = ar ]; then to="موعد التسليم"; else to="Delivery date"; fi
  walk_page "$lang" trade_create "$to" "Right Down Left Up"
  [ "${#page_keys[@]}" = 4 ] || fail "trade_create ($lang), its date sheet: not every arrow was pressed"
  for heard in "${page_keys[@]}"; do
    ! grep -q 'focus event names a cell without the keyboard' <<<"$heard" || fail "trade_create ($lang), its date sheet:"$'\n'"$heard"
    told=$(grep -o '^object:state-changed:focused: table cell "[^"]*"' <<<"$heard" | tail -1 | sed 's/^[^"]*//')
    drawn=$(grep -o '^focus: table cell "[^"]*"' <<<"$heard" | sed 's/^[^"]*//')
    [ -n "$told" ] || fail "trade_create ($lang), its date sheet: no day heard:"$'\n'"$heard"
    [ "$told" = "$drawn" ] || fail "trade_create ($lang), its date sheet: told $told, the keyboard on $drawn:"$'\n'"$heard"
  done
  echo "trade_create ($lang), its date sheet: each arrow is told as the day it moves to"
}
for lang in ar en; do
  start_page check_calendar "$lang"
done

# Rows of one choice each: heard as radio buttons, and no check box heard as one of a group;
# "whole": nothing else is found on the page either.
#   scene|a choice of each row in Arabic|... in English (the rows' choices joined by ";")|whole
choice_rows=(
  "trades_home|الكل;مكتملة|All;Completed|whole"
  "wallet_send_money|داخلي|Internal|whole"
  "trade_create|أنا البائع;منتج فعلي;دفعة واحدة;شحن وتوصيل|I am the seller;Physical product;One instalment;Shipping and delivery|rows"
)
check_choice_rows() {
  local lang="$1" row="$2" scene ar en whole names findings choice choices
  IFS='|' read -r scene ar en whole <<<"$row"
  if [ "$lang" = ar ]; then names="$ar"; else names="$en"; fi
  walk_page "$lang" "$scene"
  findings=$(grep -v '^focus: ' <<<"$page_check")
  if [ "$whole" = whole ]; then
    [ "$findings" = "no findings" ] || fail "$scene ($lang):"$'\n'"$page_check"
  else
    ! grep -q 'check box in an exclusive group' <<<"$findings" || fail "$scene ($lang):"$'\n'"$page_check"
  fi
  IFS=';' read -ra choices <<<"$names"
  for choice in "${choices[@]}"; do
    grep -qF "radio button \"$choice" <<<"$page_tree" || fail "$scene ($lang): \"$choice\" is not heard as a radio button:"$'\n'"$page_tree"
  done
  echo "$scene ($lang): its rows of one choice are radio buttons$([ "$whole" = whole ] && echo "; no findings")"
}
for row in "${choice_rows[@]}"; do
  for lang in ar en; do
    start_page check_choice_rows "$lang" "$row"
  done
done

check_planted() {
  local kind
  walk_page en planted
  for kind in "unnamed image: " "check box in an exclusive group" "name against its state (checked): " \
              "focus event from a control without the keyboard" "focus event repeated from a control that did not change" \
              "action named by an id \"sendInvoice_7\"" \
              "2 controls heard alike: push button \"Omar Hassan\""; do
    grep -qF "$kind" <<<"$page_check" || fail "the planted page: \"$kind\" not reported:"$'\n'"$page_check"
  done
  echo "the planted page: every planted fault reported"
}
start_page check_planted
finish_pages
