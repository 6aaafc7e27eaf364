#!/usr/bin/env bash
# The download a user gets: scripts/package.sh's zip of this dist folder, made
# twice (the same bytes), its version resources, manifest and icon read back,
# then unpacked into a new, empty Wine prefix under a user folder with a
# Chinese name, started, a text and a pattern typed, the matches seen, closed;
# and unpacked where it cannot write, where the user is told once.
# Usage: tests/e2e/package_check.sh DIST (the folder with Vintrel.exe, SkinKit.dll, Data).
set -euo pipefail
dist=$(cd "${1:?usage: tests/e2e/package_check.sh DIST}" && pwd)
[ -f "$dist/Vintrel.exe" ] && [ -f "$dist/SkinKit.dll" ] || { echo "e2e: no Vintrel.exe/SkinKit.dll in $dist" >&2; exit 1; }
root=$(cd "$(dirname "$0")/../.." && pwd)
# A prefix of this run's own, made from nothing by lib.sh's wine-env.sh.
fresh=$(mktemp -d /tmp/vintrel-package.XXXXXX)
export VINTREL_WINEPREFIX=$fresh/prefix
source "$(dirname "$0")/lib.sh"
trap 'e2e_cleanup; rm -rf "$fresh"' EXIT

version=$(sed -n 's/^project(Vintrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
build=$VINTREL_WINE_BUILD
zip_name=Vintrel-$version-$build.zip
case $build in
  win32) windres=i686-w64-mingw32-windres ;;
  win64) windres=x86_64-w64-mingw32-windres ;;
esac

# 1. Two runs of package.sh: the same bytes, and SHA256SUMS that checks.
"$root/scripts/package.sh" --zip "$dist" "$fresh/one" >/dev/null
sleep 1
"$root/scripts/package.sh" --zip "$dist" "$fresh/two" >/dev/null
cmp -s "$fresh/one/$zip_name" "$fresh/two/$zip_name" || fail "two runs of package.sh made different zips"
(cd "$fresh/one" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match the zip"
log "ok: $zip_name made twice, byte for byte the same; SHA256SUMS checks"

# 2. What the zip holds, and the resources read back from its programs.
unpacked=$fresh/unpacked
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$fresh/one/$zip_name" "$unpacked"
top=$unpacked/Vintrel-$version-$build
for f in Vintrel.exe SkinKit.dll Data/Basic.lst Data/CommonlyUsed.lst README.txt 说明.txt; do
  [ -f "$top/$f" ] || fail "the zip has no $f"
done
cmp -s "$top/Vintrel.exe" "$dist/Vintrel.exe" || fail "the zip's Vintrel.exe is not the built one"
[ "$(ls "$top/Data")" = "$(printf 'Basic.lst\nCommonlyUsed.lst')" ] || fail "Data holds more than the two lists: $(ls "$top/Data" | tr '\n' ' ')"
for program in Vintrel.exe SkinKit.dll; do
  rc=$("$windres" -i "$top/$program" -O rc)
  commas=${version//./, }
  grep -q "FILEVERSION $commas, 0" <<<"$rc" || fail "$program: no FILEVERSION $version"
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" '"ProductName", "Vintrel"' \
    "\"OriginalFilename\", \"$program\"" '"LegalCopyright", "Copyright'; do
    grep -qF "VALUE $value" <<<"$rc" || fail "$program: the version resource has no $value"
  done
done
rc=$("$windres" -i "$top/Vintrel.exe" -O rc)
for line in 'requestedExecutionLevel level=""asInvoker""' 'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
  'supportedOS Id=""{35138b9a-5d96-4fbd-8e2d-a2440225f93a}""' '>false</dpiAware>'; do
  grep -qF "$line" <<<"$rc" || fail "the manifest has no $line"
done
grep -q '<activeCodePage' <<<"$rc" && fail "the manifest sets an active code page"
# The group icon: 16, 32, 48 and 256 (stored as 0) pixels.
for size in '\\020\\020' '\\040\\040' '\\060\\060' '\\000\\000'; do
  grep -A8 'RT_GROUP_ICON' <<<"$rc" | grep -q "\"$size" || fail "the icon has no $size entry"
done
log "ok: version resources ($version), manifest (asInvoker, supported systems, DPI unaware) and icon read back"

# 3. Unpacked under a Chinese-named folder of the new prefix's user, used, closed.
home=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v '/Public$' | head -1)
[ -d "$home" ] || fail "the new prefix has no user folder"
place="$home/下载/正则 工具"
mkdir -p "$place"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$fresh/one/$zip_name" "$place"
app="$place/Vintrel-$version-$build"
start_display
start_app "$app"
wait_until_idle
# The window's icon as Wine hands it to X: the accent blue of the program's own.
accent=$(xprop -id "$app_window" -f _NET_WM_ICON 32c _NET_WM_ICON | python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[-1].replace(",", " ").split()]
pixels, i = 0, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    for v in values[i + 2 : i + 2 + w * h]:
        r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
        pixels += abs(r - 0x3A) + abs(g - 0x7B) + abs(b - 0xD5) < 24
    i += 2 + w * h
print(pixels)')
[ "$accent" -ge 50 ] || fail "the window's icon is not the program's ($accent accent pixels)"
log "ok: the window carries the program's icon ($accent accent pixels)"
readonly kSubjectBoxX=$((11 + 75 + 400)) kSubjectBoxY=$((124 + 84 + 100))
click_at "$kSubjectBoxX" "$kSubjectBoxY"
sleep 0.3
xdotool type --delay 40 'cat 12 dog 345 owl'
type_pattern '[a-z]+'
wait_for_highlights "$e2e_artifacts/package.png" both 30
wait_for_config "$app/Data/config.ini" Pattern '[a-z]+'
[ "$(cat "$app/Data/source.dat" 2>/dev/null)" = 'cat 12 dog 345 owl' ] || fail "source.dat in the unpacked folder is not the typed text"
close_app
log "ok: unpacked under $(basename "$home")/下载/正则 工具, typed, matched, saved, closed"

# 4. Unpacked where it cannot write (settings of an earlier run with it, since
# Wine lets root make new files anywhere): told once, then the window works.
locked=$fresh/locked
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$fresh/one/$zip_name" "$locked"
locked=$locked/Vintrel-$version-$build
write_config "$locked" 'Pattern=\d+' 'Window=0'
config_before=$(md5sum <"$locked/Data/config.ini")
chmod -R a-w "$locked"
(cd "$locked" && exec "$VINTREL_WINE" Vintrel.exe) >"$e2e_work/app.log" 2>&1 &
app_pid=$!
deadline=$((SECONDS + 60))
box=
while [ $SECONDS -lt $deadline ] && [ -z "$box" ]; do
  box=$(xdotool search --name '^Vintrel$' 2>/dev/null | head -1 || true)
  alive "$app_pid" || fail "Vintrel.exe ended in a folder it cannot write"
  sleep 0.25
done
[ -n "$box" ] || fail "no word that the folder cannot be written"
screenshot "$e2e_artifacts/package-locked.png"
# Its one button, centred at the bottom (no window manager to give it focus).
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 22)) click 1
deadline=$((SECONDS + 30))
app_window=
while [ $SECONDS -lt $deadline ] && [ -z "$app_window" ]; do
  app_window=$(xdotool search --name "$kWindowTitle" 2>/dev/null | head -1 || true)
  sleep 0.25
done
[ -n "$app_window" ] || fail "no window after the warning was closed"
[ -z "$(xdotool search --name '^Vintrel$' 2>/dev/null || true)" ] || fail "the warning came again"
close_app
chmod -R u+w "$locked"
[ "$(md5sum <"$locked/Data/config.ini")" = "$config_before" ] || fail "config.ini changed in a folder it cannot write"
log "ok: a folder it cannot write is told once, and the program still opens"
