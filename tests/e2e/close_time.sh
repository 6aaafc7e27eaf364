#!/usr/bin/env bash
# The close button ends the process within 1 s of the click, on a display
# without a window manager: once idle, once while a runaway pattern runs, and
# once straight after a burst of keystrokes into both boxes, whose last one
# must be in config.ini and source.dat (the subject's writes, off the window
# thread, are flushed before the process ends).
# Usage: tests/e2e/close_time.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/close_time.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

readonly kCloseLimit=1.0

# Clicks the close button and waits for the process to end: the seconds taken.
timed_close() {
  local t0 t1
  t0=$(date +%s.%N)
  click_at "$kCloseX" "$kCloseY"
  while alive "$app_pid"; do
    awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a > 20) }' && fail "Vintrel.exe still runs 20 s after the click"
    sleep 0.02
  done
  t1=$(date +%s.%N)
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  xdotool search --name "$kWindowTitle" >/dev/null 2>&1 && fail "the window outlived its process"
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }'
}

check_close() {
  local what=$1 took
  took=$(timed_close)
  awk -v t="$took" -v l="$kCloseLimit" 'BEGIN { exit !(t <= l) }' ||
    fail "$what: the process ended $took s after the click (more than $kCloseLimit s)"
  log "ok: $what: the process ended $took s after the click"
}

start_display
app=$e2e_work/app

# 1. Idle.
copy_dist "$dist" "$app" with-data
printf 'one two three\r\n' >"$app/Data/source.dat"
write_config "$app" 'Pattern=\w+'
start_app "$app"
wait_for_highlights "$e2e_work/shot.png" both 30
wait_until_idle
check_close "idle"

# 2. A runaway run in flight: years of backtracking over 40 letters (the
# back-reference keeps the failure memo out of it).
copy_dist "$dist" "$app" with-data
printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' >"$app/Data/source.dat"
write_config "$app" 'Pattern=((a+?)+?)\2b'
start_app "$app"
sleep 2
before=$(cpu_ticks "$app_pid")
sleep 1
[ "$(cpu_ticks "$app_pid")" -gt "$before" ] || fail "the runaway run is not running"
check_close "during a runaway run"

# 3. Straight after bursts of keystrokes into the subject and the pattern box.
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))
copy_dist "$dist" "$app" with-data
printf 'abc 123' >"$app/Data/source.dat"
write_config "$app" 'Pattern=x'
start_app "$app"
wait_until_idle
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.2
xdotool key ctrl+End
xdotool type --delay 15 ' def 456 ghi'
click_at "$kPatternBoxX" "$kPatternBoxY"
sleep 0.2
xdotool key End BackSpace
xdotool type --delay 15 '\d+|[a-z]+'
check_close "after a keystroke burst"
[ "$(config_value "$app/Data/config.ini" Pattern)" = '\d+|[a-z]+' ] ||
  fail "config.ini's Pattern is '$(config_value "$app/Data/config.ini" Pattern)' after the close, not the typed one"
[ "$(cat "$app/Data/source.dat")" = 'abc 123 def 456 ghi' ] ||
  fail "source.dat is '$(cat "$app/Data/source.dat")' after the close, not the typed text"
log "ok: the last keystrokes are in config.ini and source.dat"
