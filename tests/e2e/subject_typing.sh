#!/usr/bin/env bash
# Typing into a subject whose 1,000 matches are highlighted, as a fast typist
# does (a key every 100 ms): every keystroke lands where the caret is, in the
# box and in source.dat; typing after a run goes on at the caret; Ctrl+Z takes
# the typing back and Ctrl+Y brings it again.
# Usage: tests/e2e/subject_typing.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/subject_typing.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

# The subject box on the work page (832 x 202 at 75,84), a point inside it.
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))

# Lines "word000" .. "word999": 1,000 matches of \d+.
subject_with_first_line() {
  printf '%s\r\n' "$1"
  awk 'BEGIN { for (i = 1; i < 1000; i++) printf "word%03d\r\n", i }'
}

start_display
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=\d+'
subject_with_first_line word000 >"$app/Data/source.dat"
subject_with_first_line word000 >"$e2e_work/original"
subject_with_first_line word0uvwx00 >"$e2e_work/typed"
subject_with_first_line word0uvwxyz00 >"$e2e_work/typed-more"
start_app "$app"
wait_for_highlights "$e2e_work/shot.png" both 60
wait_until_idle

# The caret after "word0" of the first line, then four letters at 100 ms a key.
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool key ctrl+Home
xdotool key --delay 100 --repeat 5 Right
xdotool type --delay 100 'uvwx'
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed" "typing at 100 ms a key"
log "ok: four letters typed at 100 ms a key, all kept in place"

# After the run that follows, typing goes on at the caret.
wait_for_highlights "$e2e_work/shot.png" both 60
wait_until_idle
xdotool type --delay 100 'yz'
wait_for_subject "$app/Data/source.dat" "$e2e_work/typed-more" "typing after a run"
log "ok: typing after a run went on at the caret"
wait_for_highlights "$e2e_work/shot.png" both 60
wait_until_idle

# Ctrl+Z takes the typing back (the box may group it as one step or two),
# never a highlight; Ctrl+Y brings it again.
xdotool key ctrl+z
sleep 1.5
if cmp -s "$app/Data/source.dat" "$e2e_work/typed"; then
  xdotool key ctrl+z
fi
wait_for_subject "$app/Data/source.dat" "$e2e_work/original" "Ctrl+Z"
log "ok: Ctrl+Z took the typing back"
xdotool key ctrl+y
sleep 1.5
if ! cmp -s "$app/Data/source.dat" "$e2e_work/typed"; then
  wait_for_subject "$app/Data/source.dat" "$e2e_work/typed-more" "Ctrl+Y"
fi
log "ok: Ctrl+Y brought the typing again"
screenshot "$e2e_artifacts/subject-typing.png"
close_app
