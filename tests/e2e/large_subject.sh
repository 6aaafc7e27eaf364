#!/usr/bin/env bash
# A large subject behaves as in any editor: the box opens at its beginning and
# stays there while the text goes in; once the run is done the status label
# shows the count; a click and a key in the first moment land where they were
# typed; select-all then Delete, Backspace, a letter, Ctrl+V, and the edit
# menu's "全选" with "剪切" or "删除" each leave source.dat with the right bytes,
# and Ctrl+Z brings the text back. Checked through source.dat, screenshots and
# the status label's pixels; how fast is bench's business.
# Usage: tests/e2e/large_subject.sh DIST [LINES] (DIST: the folder with
# Vintrel.exe, SkinKit.dll, Data; LINES: 50000 unless given, 1.1 MB, in Wine's
# rich edit; 500000 is 11 MB, past what the box gives Wine's rich edit).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/large_subject.sh DIST [LINES]}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
n=${2:-50000}
[[ $n =~ ^[1-9][0-9]*$ ]] && [ "$n" -ge 10 ] || { echo "e2e: LINES is a number of at least 10, not '$n'" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

# The box on the work page (832 x 202 at 75,84): a point inside it, and its
# text area left of the scroll bar.
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))
readonly kTextX=$((11 + 75 + 2)) kTextY=$((124 + 84 + 2)) kTextW=780 kTextH=180
# Time-outs grow with the text; none is near what a step takes.
readonly wait_s=$((60 * ((n + 49999) / 50000)))
# Line numbers as wide as the last, so that only the first ten start with
# that many zeros less one.
last=$((n - 1))
readonly width=${#last}
zeros=$(printf "%0$((width - 1))d" 0)

lines() { awk -v n="$1" -v w="$width" 'BEGIN { for (i = 0; i < n; i++) printf "%0*d abcdefghijklmn\r\n", w, i }'; }

# The box's text area, cut out of a screenshot.
text_area() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$app_window")"
  x=$((X + kTextX)) y=$((Y + kTextY))
  import -window root -crop "${kTextW}x${kTextH}+$x+$y" +repage "$1"
}

# Waits until the status label looks as it did with the same count in the
# reference run; $1 says when.
wait_for_count_label() {
  local deadline=$((SECONDS + wait_s))
  until [ "$(status_label_hash)" = "$count_label" ]; do
    alive "$app_pid" || fail "$1: Vintrel.exe ended"
    [ $SECONDS -lt $deadline ] || { screenshot "$e2e_artifacts/large-subject-label.png"; fail "$1: the status label is not \"找到 $n 处匹配项：\" (as large-subject-label-want.png)"; }
    sleep 0.3
  done
}

start_display
lines "$n" >"$e2e_work/original"
{ printf Q; cat "$e2e_work/original"; } >"$e2e_work/typed"
: >"$e2e_work/empty"
printf x >"$e2e_work/letter"
log "subject: $n lines, $(stat -c %s "$e2e_work/original") bytes"

# The label "找到 $n 处匹配项：" cannot be read off the screen: it is taken
# from a run with the same count over a small subject (ten numbers a line).
app=$e2e_work/reference
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=\d+'
awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d%s", i % 10, (i % 10 == 9 || i == n - 1) ? "\r\n" : " " }' \
  >"$app/Data/source.dat"
start_app "$app"
wait_until_idle 3
wait_for_highlights "$e2e_work/shot.png" both "$wait_s"
count_label=$(status_label_hash)
screenshot "$e2e_artifacts/large-subject-label-want.png"
close_app

# The view at start: `${zeros}\d` matches the first ten lines only, so their
# highlights show at the box's top while it shows the beginning; they must
# stay there while the rest of the text goes in, and after.
app=$e2e_work/view
copy_dist "$dist" "$app" with-data
write_config "$app" "Pattern=${zeros}\\d"
cp "$e2e_work/original" "$app/Data/source.dat"
start_app "$app"
first_line_green() {
  text_area "$e2e_work/top.png"
  convert "$e2e_work/top.png" -crop "${kTextW}x14+0+0" +repage "$e2e_work/top-line.png"
  [ "$(colour_count "$e2e_work/top-line.png" "$kGreen")" -gt 20 ]
}
deadline=$((SECONDS + wait_s))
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
# Ten matches: a label unlike the reference's, or the comparison below proves nothing.
[ "$(status_label_hash)" != "$count_label" ] || fail "the status label reads the same for 10 and $n matches"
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
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed" "a key at start" "$wait_s"
log "ok: a key typed as the window appeared went where it was typed"
wait_until_idle 3
wait_for_count_label "once the text is in"
log "ok: the status label shows the count of $n matches"

# Each way of emptying or replacing the whole text, and Ctrl+Z after it.
undo_to() {
  xdotool key ctrl+z
  wait_for_subject "$app/Data/source.dat" "$e2e_work/$1" "Ctrl+Z after $2" "$wait_s"
  alive "$app_pid" || fail "Vintrel.exe ended after Ctrl+Z after $2"
}
click_at "$kSubjectBoxX" "$kSubjectBoxY"
for key in Delete BackSpace; do
  xdotool key ctrl+a "$key"
  wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "select all, $key" "$wait_s"
  undo_to typed "$key"
  log "ok: select all, $key, Ctrl+Z"
done
xdotool key ctrl+a
xdotool type x
wait_for_subject "$app/Data/source.dat" "$e2e_work/letter" "select all, a letter" "$wait_s"
undo_to typed "a letter"
log "ok: select all, a letter, Ctrl+Z"
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 1
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 5
wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "menu: select all, cut" "$wait_s"
undo_to typed "cut"
log "ok: the menu's select all and cut, Ctrl+Z"
# The cut left the typed text on the clipboard: paste it over the original.
xdotool key ctrl+Home Delete
wait_for_subject "$app/Data/source.dat" "$e2e_work/original" "Delete at the start" "$wait_s"
xdotool key ctrl+a ctrl+v
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed" "select all, paste" "$wait_s"
undo_to original "paste"
log "ok: select all, paste the whole text over itself, Ctrl+Z"
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 1
choose_from_menu "$kSubjectBoxX" "$kSubjectBoxY" 3
wait_for_subject "$app/Data/source.dat" "$e2e_work/empty" "menu: select all, delete" "$wait_s"
undo_to original "the menu's delete"
log "ok: the menu's select all and delete, Ctrl+Z"
# The run follows the edits as for any other; Ctrl+Z may leave the text
# selected and its end in view, which hides the highlights.
sleep 1.5
wait_until_idle 3
alive "$app_pid" || fail "Vintrel.exe ended after the edits"
click_at "$kSubjectBoxX" "$kSubjectBoxY"
xdotool key ctrl+Home
wait_for_highlights "$e2e_work/shot.png" both "$wait_s"
wait_for_count_label "after the edits and Ctrl+Z"
log "ok: after the edits the status label shows the count of $n matches again"
screenshot "$e2e_artifacts/large-subject-$n.png"
# A letter, then Alt+F4 at once: the window goes another way than by its close
# button, and the letter is saved all the same.
xdotool key ctrl+Home Q alt+F4
deadline=$((SECONDS + 30))
while alive "$app_pid"; do
  [ $SECONDS -lt $deadline ] || fail "Vintrel.exe still runs 30 s after Alt+F4"
  sleep 0.2
done
cmp -s "$app/Data/source.dat" "$e2e_work/typed" || fail "Alt+F4 right after a key: source.dat lacks the key"
log "ok: a key and Alt+F4 at once: the key is in source.dat"
