#!/usr/bin/env bash
# A 1.1 MB subject (50,000 lines) behaves as in any editor: the box opens at
# its beginning and stays there while the text goes in; a click and a key in
# the first moment land where they were typed; select-all then Delete,
# Backspace, a letter, Ctrl+V, and the edit menu's "全选" with "剪切" or "删除"
# each leave source.dat with the right bytes, and Ctrl+Z brings the text back.
# Checked through source.dat and screenshots; how fast is bench's business.
# Usage: tests/e2e/large_subject.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/large_subject.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

# The subject box on the work page (832 x 202 at 75,84): a point inside it,
# and its text area left of the scroll bar.
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))
readonly kTextX=$((11 + 75 + 2)) kTextY=$((124 + 84 + 2)) kTextW=780 kTextH=180

lines() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%05d abcdefghijklmn\r\n", i }'; }

# The box's text area, cut out of a screenshot.
text_area() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$app_window")"
  x=$((X + kTextX)) y=$((Y + kTextY))
  import -window root -crop "${kTextW}x${kTextH}+$x+$y" +repage "$1"
}

start_display
lines 50000 >"$e2e_work/original"
{ printf Q; cat "$e2e_work/original"; } >"$e2e_work/typed"
: >"$e2e_work/empty"
printf x >"$e2e_work/letter"

# The view at start: `0000\d` matches the first ten lines only, so their
# highlights show at the box's top while it shows the beginning; they must
# stay there while the rest of the text goes in, and after.
app=$e2e_work/view
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=0000\d'
cp "$e2e_work/original" "$app/Data/source.dat"
start_app "$app"
first_line_green() {
  text_area "$e2e_work/top.png"
  convert "$e2e_work/top.png" -crop "${kTextW}x14+0+0" +repage "$e2e_work/top-line.png"
  [ "$(colour_count "$e2e_work/top-line.png" "$kGreen")" -gt 20 ]
}
deadline=$((SECONDS + 60))
until first_line_green; do
  [ $SECONDS -lt $deadline ] || fail "no highlight on the first line at start"
  sleep 0.2
done
for when in 1 2 3; do
  sleep 0.7
  first_line_green || { cp "$e2e_work/top.png" "$e2e_artifacts/large-subject-view-$when.png"; fail "the box left the beginning while the text went in ($when)"; }
done
wait_until_idle 3
first_line_green || fail "the box is not at the beginning once the text is in"
log "ok: the box opens at the beginning and stays there while the text goes in"
close_app

# A click and a key in the first moment, while the text still goes in.
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=\d+'
cp "$e2e_work/original" "$app/Data/source.dat"
start_app "$app"
sleep 0.3
click_at "$kSubjectBoxX" "$kSubjectBoxY"
xdotool key ctrl+Home
xdotool type Q
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed" "a key at start" 60
log "ok: a key typed as the window appeared went where it was typed"
wait_until_idle 3

# Each way of emptying or replacing the whole text, and Ctrl+Z after it.
undo_to() {
  xdotool key ctrl+z
  wait_for_subject "$app/Data/source.dat" "$e2e_work/$1" "Ctrl+Z after $2" 60
}
click_at "$kSubjectBoxX" "$kSubjectBoxY"
for key in Delete BackSpace; do
  xdotool key ctrl+a "$key"
  wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "select all, $key" 60
  undo_to typed "$key"
  log "ok: select all, $key, Ctrl+Z"
done
xdotool key ctrl+a
xdotool type x
wait_for_subject "$app/Data/source.dat" "$e2e_work/letter" "select all, a letter" 60
undo_to typed "a letter"
log "ok: select all, a letter, Ctrl+Z"
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 1
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 5
wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "menu: select all, cut" 60
undo_to typed "cut"
log "ok: the menu's select all and cut, Ctrl+Z"
# The cut left the typed text on the clipboard: paste it over the original.
xdotool key ctrl+Home Delete
wait_for_subject "$app/Data/source.dat" "$e2e_work/original" "Delete at the start" 60
xdotool key ctrl+a ctrl+v
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed" "select all, paste" 60
undo_to original "paste"
log "ok: select all, paste 1 MB over 1 MB, Ctrl+Z"
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 1
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 3
wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "menu: select all, delete" 60
undo_to original "the menu's delete"
log "ok: the menu's select all and delete, Ctrl+Z"
# The run follows the edits as for any other.
wait_for_highlights "$e2e_work/shot.png" both 60
screenshot "$e2e_artifacts/large-subject.png"
close_app
