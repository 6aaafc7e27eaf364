#!/usr/bin/env bash
# Wheel scrolling over a highlighted subject draws every line once: three
# notches down and ten up bring back exactly the picture the box had before.
# Usage: tests/e2e/wheel_scroll.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/wheel_scroll.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

subject_box_shot() {
  eval "$(xdotool getwindowgeometry --shell "$app_window")"
  import -window root -crop "832x202+$((X + 11 + 75))+$((Y + 124 + 84))" +repage "$1"
}

start_display
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=\d+'
awk 'BEGIN { for (i = 1; i <= 30; i++) printf "line %02d some text %d\r\n", i, i * 7 }' >"$app/Data/source.dat"
start_app "$app"
wait_for_highlights "$e2e_work/shot.png" both 60
wait_until_idle
subject_box_shot "$e2e_artifacts/wheel-before.png"
eval "$(xdotool getwindowgeometry --shell "$app_window")"
xdotool mousemove $((X + 11 + 75 + 400)) $((Y + 124 + 84 + 100))
for try in 1 2 3; do
  xdotool click --repeat 3 --delay 150 5
  sleep 0.5
  subject_box_shot "$e2e_artifacts/wheel-down.png"
  cmp -s <(convert "$e2e_artifacts/wheel-before.png" rgb:-) <(convert "$e2e_artifacts/wheel-down.png" rgb:-) &&
    fail "three notches down did not move the view"
  xdotool click --repeat 10 --delay 150 4
  sleep 1
  subject_box_shot "$e2e_artifacts/wheel-after.png"
  cmp -s <(convert "$e2e_artifacts/wheel-before.png" rgb:-) <(convert "$e2e_artifacts/wheel-after.png" rgb:-) ||
    fail "try $try: back at the top, the box does not look as before (see wheel-before.png, wheel-after.png)"
done
log "ok: three wheel scrolls down and back up drew every line once"
close_app
