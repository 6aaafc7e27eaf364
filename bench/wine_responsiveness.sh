#!/usr/bin/env bash
# How the real program answers under Wine, for one build. Not a test: it prints
# figures (and keeps them in build/e2e-artifacts/<build>/responsiveness.txt).
#
#   bench/wine_responsiveness.sh DIST [RUNS] [WHICH...]
#   DIST: build/win32/dist or build/win64/dist; WHICH: any of start-up tick-10k
#   tick-50k runaway typing start-type select-all burst scroll replace large-10mb
#   (default: all but large-10mb)
#
# - tick to count: from the match timer's tick (1 s after the last keystroke)
#   to the status label's last change, every match listed and highlighted;
#   10,000 matches in 200 KB and 50,000 in 1 MB;
# - keystroke during a runaway run: `(a+?)+?b` over 40 letters "a", a letter
#   typed into the pattern box, until its handler has written the pattern
#   through to config.ini (the box's blinking caret hides a screen change);
# - one character typed into a 1 MB subject (50,000 matches highlighted), until
#   the line shows it and until its handler has written it to source.dat;
# - start-up with a 1 MB subject saved, no pattern: from the start of Wine to
#   the subject box showing text; beside it the same with a one-line subject;
# - start-type: a click into the subject box 0.3 s after the window appears
#   and a key, until source.dat holds it (the text still going into the box);
# - select-all: in a 1 MB subject, Ctrl+A then Delete, Backspace, a letter,
#   Ctrl+V of 1 MB: from the key until source.dat changes, and from Ctrl+Z
#   until it changes back;
# - burst: 20 letters at 10 a second into a 1 MB subject: the first and the
#   last until the line shows them, and from the last until source.dat holds
#   all 20;
# - scroll: a wheel click down over a 1 MB subject with 50,000 matches
#   highlighted, until the box's text area changes;
# - replace: on the replace page over a 1 MB subject with 50,000 matches, a
#   letter typed into the template box until the status label's last change
#   ("替换 50000 处": the preview made, written and highlighted), the one
#   second's wait included; and a letter typed 0.1 s after the preview run of
#   an earlier keystroke began, until its handler has written it to config.ini;
# - large-10mb, once a run: with 500,000 lines (11 MB, 500,000 matches) the
#   start, the key during it, tick to count ("找到 500000 处匹配项："), Ctrl+A
#   then Delete, Backspace, a letter and Ctrl+V of 1 MB each with its Ctrl+Z
#   (until source.dat has the size wanted), the burst, and the process's peak
#   memory after the start and after the edits.
# Screen changes are watched with bench/x11_probe.c (every 2 ms), files with
# stat (every 2 ms and the cost of a stat); a figure
# that never came within its time-out is printed as "none in N s".
set -euo pipefail
dist=$(cd "${1:?usage: bench/wine_responsiveness.sh DIST [RUNS]}" && pwd)
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
which=${*:-start-up tick-10k tick-50k runaway typing start-type select-all burst scroll replace}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"

probe=$e2e_root/build/x11_probe
if [ ! -x "$probe" ] || [ "$here/x11_probe.c" -nt "$probe" ]; then
  cc -O2 -o "$probe" "$here/x11_probe.c" -lX11
fi

# Page-relative boxes (see tests/e2e/lib.sh): subject box and its first line.
readonly kSubjectX=$((11 + 75)) kSubjectY=$((124 + 84)) kSubjectW=832 kSubjectH=202
readonly kPatternX=$((11 + 131)) kPatternY=$((124 + 3)) kPatternW=536 kPatternH=32
report=()
say() {
  log "$*"
  report+=("$*")
}

now() { date +%s.%N; }
ms_between() { awk -v a="$1" -v b="$2" -v less="${3:-0}" 'BEGIN { printf "%d", (b - a - less) * 1000 }'; }

# Starts x11_probe on a window-relative rectangle; waits until it has read it.
probe_out=$e2e_work/probe.out
start_probe() {
  local mode=$1 x=$2 y=$3 w=$4 h=$5 seconds=$6
  if [ -n "${app_window:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$app_window")"
    x=$((X + x)) y=$((Y + y))
  fi
  : >"$probe_out"
  "$probe" "$mode" "$x" "$y" "$w" "$h" "$seconds" >"$probe_out" 2>"$probe_out.err" &
  probe_pid=$!
  while ! grep -q ready "$probe_out"; do sleep 0.01; done
}
# The last time the probe printed, or empty. Called in $(...), where `wait`
# returns at once (the probe is no child there): watch /proc for its end.
probe_last() {
  local _ state
  while read -r _ _ state _ 2>/dev/null <"/proc/$probe_pid/stat" && [ "$state" != Z ]; do sleep 0.002; done
  grep -v ready "$probe_out" | tail -1 || true
}

# Waits until a file differs from what `stat` said of it before; prints the time.
file_change_time() {
  local file=$1 before=$2 deadline
  deadline=$(awk -v t="$(now)" -v s="$3" 'BEGIN { printf "%.3f", t + s }')
  while [ "$(stat -c '%.9Y %s' "$file")" = "$before" ]; do
    awk -v t="$(now)" -v d="$deadline" 'BEGIN { exit !(t > d) }' && return 0
    sleep 0.002
  done
  now
}

subject_lines() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "item %05d abcdefg\r\n", i }'
}

# Starts a copy of the program with the given subject lines and pattern.
start_with() {
  local lines=$1 pattern=$2
  app=$e2e_work/app-$RANDOM
  copy_dist "$dist" "$app" with-data
  write_config "$app" "Pattern=$pattern"
  subject_lines "$lines" >"$app/Data/source.dat"
  start_app "$app"
}

tick_to_count() {
  local lines=$1 name=$2 results=() t0 t1 i
  start_with "$lines" '\d+x'
  wait_until_idle 3
  click_at "$kPatternBoxX" "$kPatternBoxY"
  sleep 0.3
  xdotool key End
  for i in $(seq 1 "$runs"); do
    if [ "$i" -gt 1 ]; then
      xdotool type x
      sleep 1.5
      wait_until_idle 3
    fi
    start_probe changes "$kStatusX" "$kStatusY" "$kStatusW" "$kStatusH" 600
    xdotool key BackSpace
    t0=$(now)
    sleep 1.2
    wait_until_idle 3
    kill "$probe_pid" 2>/dev/null || true
    t1=$(probe_last)
    results+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" 1.0 || echo none)")
  done
  screenshot "$e2e_artifacts/responsiveness-$name.png"
  close_app
  say "tick to count, $name: ${results[*]} ms"
}

keystroke_during_runaway() {
  local results=() t0 t1 i before
  app=$e2e_work/app-runaway
  copy_dist "$dist" "$app" with-data
  write_config "$app" 'Pattern=(a+?)+?b'
  printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' >"$app/Data/source.dat"
  start_app "$app"
  sleep 3
  click_at "$kPatternBoxX" "$kPatternBoxY"
  sleep 0.5
  xdotool key End
  for i in $(seq 1 "$runs"); do
    sleep 2.5 # the run of the previous edit is under way
    before=$(stat -c '%.9Y %s' "$app/Data/config.ini")
    t0=$(now)
    xdotool key $([ $((i % 2)) = 1 ] && echo x || echo BackSpace)
    t1=$(file_change_time "$app/Data/config.ini" "$before" 20)
    results+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 20 s')")
  done
  screenshot "$e2e_artifacts/responsiveness-runaway.png"
  alive "$app_pid" && { kill "$app_pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true; }
  app_pid=
  say "keystroke during a runaway run: ${results[*]} ms"
}

typing_in_large_subject() {
  local results=() shown=() t0 t1 i before
  start_with 50000 '\d+'
  wait_until_idle 3 600
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  sleep 0.5
  wait_until_idle 2
  for i in $(seq 1 "$runs"); do
    before=$(stat -c '%.9Y %s' "$app/Data/source.dat")
    # The line to the right of the caret moves when the letter shows; the
    # caret's own blinking stays left of that strip.
    start_probe first $((kSubjectX + 66)) $((kSubjectY + 2)) 200 14 20
    t0=$(now)
    xdotool key z
    t1=$(probe_last)
    shown+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 20 s')")
    t1=$(file_change_time "$app/Data/source.dat" "$before" 20)
    results+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 20 s')")
    sleep 1.5
    wait_until_idle 2 600
  done
  close_app
  say "one character typed into a 1 MB subject, until the line shows it: ${shown[*]} ms"
  say "one character typed into a 1 MB subject, until source.dat holds it: ${results[*]} ms"
}

# A click into the subject box and a key, `after` seconds after the window appears.
start_and_type() {
  local lines=$1 name=$2 before t0 t1
  app=$e2e_work/app-start-type-$RANDOM
  copy_dist "$dist" "$app" with-data
  write_config "$app" 'Pattern=\d+'
  subject_lines "$lines" >"$app/Data/source.dat"
  before=$(stat -c '%.9Y %s' "$app/Data/source.dat")
  start_app "$app"
  sleep 0.3
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  t0=$(now)
  xdotool key Q
  t1=$(file_change_time "$app/Data/source.dat" "$before" 60)
  say "click and key 0.3 s after the window appeared, $name: in source.dat $([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 60 s') ms"
}

# From a key until source.dat changes; prints the figure.
key_to_file() {
  local before t0 t1
  before=$(stat -c '%.9Y %s' "$app/Data/source.dat")
  t0=$(now)
  xdotool key "$@"
  t1=$(file_change_time "$app/Data/source.dat" "$before" "${timeout_s:-60}")
  [ -n "$t1" ] && ms_between "$t0" "$t1" || echo "none in ${timeout_s:-60} s"
}

# Ctrl+A then each way of replacing everything, and Ctrl+Z after it.
select_all_cases() {
  local lines=$1 name=$2 key edit undo
  start_and_type "$lines" "$name"
  wait_until_idle 3 900
  # The typed key went to the clipboard's text too: a different 1 MB to paste.
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  xdotool key ctrl+a ctrl+c
  sleep 1
  xdotool key ctrl+Home Delete
  wait_until_idle 3 900
  for key in Delete BackSpace x ctrl+v; do
    xdotool key ctrl+a
    sleep 0.3
    edit=$(key_to_file "$key")
    undo=$(key_to_file ctrl+z)
    say "select all, $key, $name: $edit ms; Ctrl+Z: $undo ms"
    wait_until_idle 3 900
  done
  screenshot "$e2e_artifacts/responsiveness-select-all-$lines.png"
}

typing_burst() {
  start_with 50000 '\d+'
  wait_until_idle 3 600
  burst_in_box "1 MB"
  close_app
}

# 20 letters at 10 a second at the start of the subject box's text.
burst_in_box() {
  local name=$1 t0 t1 tlast shown_first shown_last i want
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  xdotool key ctrl+Home
  wait_until_idle 2 900
  want=$(( $(stat -c %s "$app/Data/source.dat") + 20 ))
  start_probe first $((kSubjectX + 2)) $((kSubjectY + 2)) 300 14 20
  t0=$(now)
  xdotool key a
  shown_first=$(probe_last)
  for i in $(seq 2 19); do sleep 0.1; xdotool key a; done
  sleep 0.1
  start_probe first $((kSubjectX + 2)) $((kSubjectY + 2)) 300 14 20
  tlast=$(now)
  xdotool key a
  shown_last=$(probe_last)
  while [ "$(stat -c %s "$app/Data/source.dat")" != "$want" ]; do sleep 0.002; done
  t1=$(now)
  say "20 letters at 10 a second into a $name subject: the first shown $([ -n "$shown_first" ] && ms_between "$t0" "$shown_first" || echo 'none in 20 s') ms, the last $([ -n "$shown_last" ] && ms_between "$tlast" "$shown_last" || echo 'none in 20 s') ms; all 20 in source.dat $(ms_between "$tlast" "$t1") ms after the last"
}

wheel_scroll() {
  local shown=() t0 t1 i
  start_with 50000 '\d+'
  wait_until_idle 3 600
  xdotool mousemove --window "$app_window" $((kSubjectX + 300)) $((kSubjectY + 100))
  for i in $(seq 1 "$runs"); do
    start_probe first $((kSubjectX + 2)) $((kSubjectY + 2)) 300 150 20
    t0=$(now)
    xdotool click 5
    t1=$(probe_last)
    shown+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 20 s')")
    wait_until_idle 2
  done
  close_app
  say "a wheel click down over a 1 MB subject, 50,000 matches highlighted, until the box shows it: ${shown[*]} ms"
}

# From a key until source.dat has `want` bytes; prints the figure.
key_to_size() {
  local want=$1 t0 deadline
  shift
  t0=$(now)
  deadline=$(awk -v t="$t0" 'BEGIN { printf "%.3f", t + 120 }')
  xdotool key "$@"
  while [ "$(stat -c %s "$app/Data/source.dat")" != "$want" ]; do
    awk -v t="$(now)" -v d="$deadline" 'BEGIN { exit !(t > d) }' && { echo 'none in 120 s'; return 0; }
    sleep 0.002
  done
  ms_between "$t0" "$(now)"
}

large_10mb() {
  local t0 t1 peak full key edit undo
  app=$e2e_work/app-10mb
  copy_dist "$dist" "$app" with-data
  write_config "$app" 'Pattern=\d+'
  subject_lines 500000 >"$app/Data/source.dat"
  t0=$(now)
  start_app "$app"
  start_probe text "$kSubjectX" "$kSubjectY" "$kSubjectW" 40 60
  t1=$(probe_last)
  say "10 MB: start-up to text in the box: $([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 60 s') ms"
  sleep 0.5
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  say "10 MB: a key during the start: $(key_to_file ctrl+Home Q) ms"
  if ! wait_until_idle 3 900 2>/dev/null || ! alive "$app_pid"; then say "10 MB: the program ended or stayed busy"; return 0; fi
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || echo 0)
  say "10 MB: peak memory after the start $((peak / 1024)) MB"

  # Tick to count, as tick_to_count: the pattern goes from `\d+x` (no match) back to `\d+`.
  click_at "$kPatternBoxX" "$kPatternBoxY"
  sleep 0.3
  xdotool key End
  xdotool type x
  sleep 1.5
  wait_until_idle 3 900
  start_probe changes "$kStatusX" "$kStatusY" "$kStatusW" "$kStatusH" 600
  xdotool key BackSpace
  t0=$(now)
  sleep 1.2
  wait_until_idle 3 900
  kill "$probe_pid" 2>/dev/null || true
  t1=$(probe_last)
  screenshot "$e2e_artifacts/responsiveness-10mb-count.png"
  say "10 MB: tick to count (500,000 matches listed and highlighted): $([ -n "$t1" ] && ms_between "$t0" "$t1" 1.0 || echo none) ms"

  # 1 MB to paste, put on the clipboard as another program would.
  subject_lines 50000 >"$e2e_work/paste.txt"
  clipboard set "$e2e_work/paste.txt"
  full=$(stat -c %s "$app/Data/source.dat")
  click_at $((kSubjectX + 60)) $((kSubjectY + 8))
  for key in Delete BackSpace x ctrl+v; do
    xdotool key ctrl+a
    sleep 0.3
    edit=$(key_to_size "$([ "$key" = ctrl+v ] && stat -c %s "$e2e_work/paste.txt" || ([ "$key" = x ] && echo 1 || echo 0))" "$key")
    undo=$(key_to_size "$full" ctrl+z)
    say "10 MB: select all, $key: $edit ms; Ctrl+Z until source.dat is back: $undo ms"
    sleep 1.5
    wait_until_idle 3 900
  done
  screenshot "$e2e_artifacts/responsiveness-10mb-edits.png"
  burst_in_box "10 MB"
  alive "$app_pid" || { say "10 MB: the program ended"; return 0; }
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || echo 0)
  say "10 MB: peak memory after the edits $((peak / 1024)) MB"
  close_app
}

replace_preview() {
  local shown=() keys=() t0 t1 i before
  local statusX=$((11 + 75)) statusY=$((124 + 492))
  start_with 50000 '\d+'
  wait_until_idle 3
  click_at $((843 + 24)) $((11 + 15))
  sleep 0.5
  wait_until_idle 3
  click_at "$kPatternBoxX" "$kPatternBoxY"  # the template box sits where the pattern box does
  sleep 0.3
  for i in $(seq 1 "$runs"); do
    start_probe changes "$statusX" "$statusY" 832 20 600
    xdotool type x
    t0=$(now)
    sleep 1.2
    wait_until_idle 3
    kill "$probe_pid" 2>/dev/null || true
    t1=$(probe_last)
    shown+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo none)")
    xdotool key BackSpace
    sleep 1.1
    before=$(stat -c '%.9Y %s' "$app/Data/config.ini")
    t0=$(now)
    xdotool type y
    t1=$(file_change_time "$app/Data/config.ini" "$before" 20)
    keys+=("$([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 20 s')")
    sleep 1.2
    wait_until_idle 3
    xdotool key BackSpace
    sleep 1.2
    wait_until_idle 3
  done
  screenshot "$e2e_artifacts/responsiveness-replace.png"
  close_app
  say "replace, template key to preview shown (1 s wait included), 50000 matches in 1 MB: ${shown[*]} ms"
  say "replace, template key 0.1 s into a preview run, until config.ini: ${keys[*]} ms"
}

start_up() {
  local lines=$1 name=$2 t0 t1
  app=$e2e_work/app-start-$RANDOM
  copy_dist "$dist" "$app" with-data
  write_config "$app"
  subject_lines "$lines" >"$app/Data/source.dat"
  t0=$(now)
  start_app "$app"
  start_probe text "$kSubjectX" "$kSubjectY" "$kSubjectW" 40 60
  t1=$(probe_last)
  [ -n "$t1" ] || { screenshot "$e2e_artifacts/start-up-no-text.png"; cat "$probe_out.err" >&2; date >&2; }
  close_app
  say "start-up to text in the box, $name: $([ -n "$t1" ] && ms_between "$t0" "$t1" || echo 'none in 60 s') ms"
}

start_display
say "build: $VINTREL_WINE_BUILD ($dist), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for m in $which; do
  case $m in
    start-up)
      # The first start of a prefix also starts Wine's server: not counted.
      start_up 1 "one line (warm-up)"
      for i in $(seq 1 "$runs"); do start_up 1 "one line"; start_up 50000 "1 MB"; done
      ;;
    tick-10k) tick_to_count 10000 "10000 matches in 200 KB" ;;
    tick-50k) tick_to_count 50000 "50000 matches in 1 MB" ;;
    runaway) keystroke_during_runaway ;;
    typing) typing_in_large_subject ;;
    start-type) for i in $(seq 1 "$runs"); do start_and_type 50000 "1 MB"; close_app; done ;;
    select-all) select_all_cases 50000 "1 MB"; close_app ;;
    burst) typing_burst ;;
    scroll) wheel_scroll ;;
    replace) replace_preview ;;
    large-10mb) for i in $(seq 1 "$runs"); do large_10mb; done ;;
    *) fail "no measurement named $m" ;;
  esac
done
printf '%s\n' "${report[@]}" >"$e2e_artifacts/responsiveness.txt"
