#!/usr/bin/env bash
# Characters outside GBK are kept: an emoji and Korean pasted through the
# clipboard are matched (one match of \uD83D\uDE00, highlighted), saved in
# source.dat as GB18030's four-byte sequences and shown again after a restart;
# an old GBK source.dat and config.ini stay byte for byte what they were
# after a start, an added and removed letter and a close.
# Usage: tests/e2e/full_text.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/full_text.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

# The subject box on the work page (832 x 202 at 75,84), a point inside it.
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))

start_display

# ---- Text outside GBK, pasted ----------------------------------------------
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
write_config "$app"
: >"$app/Data/source.dat"
printf 'emoji \xF0\x9F\x98\x80 ok\r\nkorean \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 ok' >"$e2e_work/pasted.utf8"
printf 'emoji \x94\x39\xFC\x36 ok\r\nkorean \x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35 ok' >"$e2e_work/want.dat"
start_app "$app"
wait_until_idle
clipboard set "$e2e_work/pasted.utf8" || fail "the clipboard helper could not set the text"
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool key ctrl+v
wait_for_subject "$app/Data/source.dat" "$e2e_work/want.dat" "source.dat does not hold the pasted text as GB18030"
log "ok: the pasted emoji and Korean are in source.dat as four-byte sequences"

type_pattern '\uD83D\uDE00'
wait_for_config "$app/Data/config.ini" Pattern '\uD83D\uDE00'
wait_for_highlights "$e2e_work/shot.png" green-only 30
wait_until_idle
screenshot "$e2e_artifacts/full-text-match.png"
log "ok: one match of the emoji, highlighted"

close_app
cmp -s "$app/Data/source.dat" "$e2e_work/want.dat" || fail "source.dat changed at the close"
start_app "$app"
wait_for_highlights "$e2e_work/shot.png" green-only 30
wait_until_idle
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool key ctrl+a ctrl+c
sleep 0.5
clipboard get "$e2e_work/restored.utf8" || fail "the clipboard helper could not read the text"
cmp -s "$e2e_work/restored.utf8" "$e2e_work/pasted.utf8" ||
  fail "after the restart the subject box reads '$(cat "$e2e_work/restored.utf8")'"
screenshot "$e2e_artifacts/full-text-restarted.png"
cmp -s "$app/Data/source.dat" "$e2e_work/want.dat" || fail "source.dat changed at the restart"
close_app
log "ok: after a restart the subject box shows the same text and source.dat is unchanged"

# ---- Old GBK files ---------------------------------------------------------
old=$e2e_work/old
copy_dist "$dist" "$old" with-data
printf '[RegEx]\r\nPattern=\xD6\xD0\xCE\xC4|\\d+\r\nGlobal=1\r\nCaseSensitive=0\r\nWindow=0\r\n' >"$old/Data/config.ini"
printf '\xD6\xD0\xCE\xC4 abc 123\r\n\xB5\xDA\xB6\xFE\xD0\xD0 \xA1\xA4 \x80 end' >"$old/Data/source.dat"
cp "$old/Data/config.ini" "$e2e_work/config.before"
cp "$old/Data/source.dat" "$e2e_work/source.before"
{ cat "$e2e_work/source.before"; printf 'x'; } >"$e2e_work/source.with-x"
start_app "$old"
wait_for_highlights "$e2e_work/shot.png" both 30
wait_until_idle
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool key ctrl+End
xdotool type --delay 100 'x'
wait_for_subject "$old/Data/source.dat" "$e2e_work/source.with-x" "the added letter is not in source.dat"
xdotool key BackSpace
wait_for_subject "$old/Data/source.dat" "$e2e_work/source.before" "source.dat differs after the letter was removed"
wait_until_idle
close_app
cmp "$old/Data/source.dat" "$e2e_work/source.before" || fail "the old GBK source.dat changed"
cmp "$old/Data/config.ini" "$e2e_work/config.before" || fail "the old GBK config.ini changed"
log "ok: an old GBK source.dat and config.ini are byte for byte the same after a start, an edit and a close"
