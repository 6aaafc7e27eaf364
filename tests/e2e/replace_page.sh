#!/usr/bin/env bash
# The replace page of the real program: the "替换" button opens it, a template
# typed into its box gives the preview (read back through the clipboard, both
# highlight colours on screen), "复制结果" copies it, "应用到文本" puts it into the
# subject box and source.dat, and Ctrl+Z in the subject box takes that back.
# Usage: tests/e2e/replace_page.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/replace_page.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

# The window's "替换" button (48 x 30 at 843,11); on the replace page the
# template box sits where the pattern box does, the buttons beside it, the
# preview (832 x 400) at 75,84.
readonly kReplaceButtonX=$((843 + 24)) kReplaceButtonY=$((11 + 15))
readonly kTemplateBoxX=$kPatternBoxX kTemplateBoxY=$kPatternBoxY
readonly kCopyButtonX=$((11 + 667 + 60)) kApplyButtonX=$((11 + 787 + 60)) kPageButtonY=$((124 + 3 + 16))
readonly kPreviewX=$((11 + 75 + 400)) kPreviewY=$((124 + 84 + 200))
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))

wait_for_clipboard() {
  local want=$1 deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    clipboard get "$e2e_work/clip.utf8" && cmp -s "$e2e_work/clip.utf8" "$want" && return 0
    sleep 0.3
  done
  fail "$2: the clipboard holds '$(cat "$e2e_work/clip.utf8" 2>/dev/null)'"
}

start_display
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
write_config "$app" 'Pattern=([a-z])(\d+)'
printf 'a1 b22\r\nc' >"$app/Data/source.dat"
cp "$app/Data/source.dat" "$e2e_work/subject.before"
printf '[a] [b]\r\nc' >"$e2e_work/replaced"
printf 'other' >"$e2e_work/other"
start_app "$app"
wait_for_highlights "$e2e_work/shot.png" both 30
wait_until_idle

click_at "$kReplaceButtonX" "$kReplaceButtonY"
sleep 0.5
click_at "$kTemplateBoxX" "$kTemplateBoxY"
sleep 0.2
xdotool type --delay 40 '[$1]'
wait_for_config "$app/Data/config.ini" Replace '[$1]'
wait_for_highlights "$e2e_work/shot.png" both 30
wait_until_idle
screenshot "$e2e_artifacts/replace-page-preview.png"
click_at "$kPreviewX" "$kPreviewY"
sleep 0.3
xdotool key ctrl+a ctrl+c
wait_for_clipboard "$e2e_work/replaced" "the preview read back"
log "ok: the template's preview reads '[a] [b] / c', highlighted in both colours"

clipboard set "$e2e_work/other" || fail "the clipboard helper could not set the text"
click_at "$kCopyButtonX" "$kPageButtonY"
wait_for_clipboard "$e2e_work/replaced" "after 复制结果"
log "ok: 复制结果 put the result on the clipboard"

click_at "$kApplyButtonX" "$kPageButtonY"
wait_for_subject "$app/Data/source.dat" "$e2e_work/replaced" "after 应用到文本"
wait_until_idle
screenshot "$e2e_artifacts/replace-page-applied.png"
log "ok: 应用到文本 wrote the result into the subject box and source.dat"

click_at "$kReplaceButtonX" "$kReplaceButtonY"  # back to the work page
sleep 0.5
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool key ctrl+z
wait_for_subject "$app/Data/source.dat" "$e2e_work/subject.before" "after Ctrl+Z"
wait_for_highlights "$e2e_work/shot.png" both 30
log "ok: one Ctrl+Z brought the subject back"
close_app
cmp -s "$app/Data/source.dat" "$e2e_work/subject.before" || fail "source.dat changed at the close"
[ "$(config_value "$app/Data/config.ini" Replace)" = '[$1]' ] || fail "the template was not kept"
