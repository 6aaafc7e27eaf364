#!/usr/bin/env bash
# A pattern that backtracks for ever, saved with a subject it cannot finish
# on: the program still opens its window, takes a new pattern typed into the
# pattern box (written through to config.ini) and closes on request.
# Usage: tests/e2e/runaway_start.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/runaway_start.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"

start_display
app=$e2e_work/app
copy_dist "$dist" "$app" with-data
# The back-reference keeps the failure memo out: 40 letters are years of backtracking.
write_config "$app" 'Pattern=(a+?)+?\1b'
printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' >"$app/Data/source.dat"
start_app "$app"
sleep 2
alive "$app_pid" || fail "Vintrel.exe ended after its window appeared"

type_pattern 'a+b'
wait_for_config "$app/Data/config.ini" Pattern 'a+b'
log "ok: the window took a new pattern while the saved one ran"
screenshot "$e2e_artifacts/runaway-start.png"
close_app
log "ok: the window closed on request"
