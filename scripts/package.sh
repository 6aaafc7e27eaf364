#!/usr/bin/env bash
# The downloads: dist/Vintrel-<version>-win32.zip and -win64.zip (Vintrel.exe,
# SkinKit.dll, Data\ with the two lists, README.txt and 说明.txt, in a folder
# Vintrel-<version>-<build>) and dist/SHA256SUMS beside them.
#
# The same commit gives the same bytes: every entry is dated at the commit's
# time (SOURCE_DATE_EPOCH if set), stored in a fixed order with fixed
# attributes, and the programs carry no link time.
#
# Usage: scripts/package.sh                     configure and build the win32 and
#                                               win64 presets, then zip both
#        scripts/package.sh --zip DIST OUTDIR   zip one built dist folder (the
#                                               CMake target `zip` of a Windows build)
# VINTREL_PACKAGE_BUILD_ROOT: where the presets build (default build/, as the presets).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Nothing is granted yet: the repository holds no licence file.
license_en="No licence has been granted yet. Ask the authors on the project page before passing Vintrel on."
license_zh="尚未授予许可。转发 Vintrel 之前，请先在项目主页上询问作者。"

die() { echo "package.sh: $*" >&2; exit 1; }
command -v python3 >/dev/null || die "python3 is needed to write the zips"

version() {
  sed -n 's/^project(Vintrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt" | head -1
}

epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600
  fi
}

# The build a program is for, from its PE header's machine field.
pe_build() {
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
offset = struct.unpack_from("<I", data, 60)[0]
machine = struct.unpack_from("<H", data, offset + 4)[0]
print({0x14C: "win32", 0x8664: "win64"}.get(machine, "unknown"))
EOF
}

# zip_dist DIST OUTDIR: OUTDIR/Vintrel-<version>-<build>.zip, then OUTDIR/SHA256SUMS.
zip_dist() {
  local dist=$1 outdir=$2 build ver
  for f in Vintrel.exe SkinKit.dll Data/Basic.lst Data/CommonlyUsed.lst; do
    [ -f "$dist/$f" ] || die "$dist has no $f: build it first"
  done
  build=$(pe_build "$dist/Vintrel.exe")
  [ "$build" = win32 ] || [ "$build" = win64 ] || die "$dist/Vintrel.exe is neither a 32- nor a 64-bit Windows program"
  ver=$(version)
  [ -n "$ver" ] || die "no version in CMakeLists.txt's project()"
  mkdir -p "$outdir"
  local name="Vintrel-$ver-$build"
  local note_en note_zh
  if [ "$build" = win32 ]; then
    note_en="32-bit: runs on 32- and 64-bit Windows (Windows 7 or later)."
    note_zh="32 位：可在 32 位和 64 位 Windows（Windows 7 及以上）上运行。"
  else
    note_en="64-bit: runs on 64-bit Windows (Windows 7 or later)."
    note_zh="64 位：可在 64 位 Windows（Windows 7 及以上）上运行。"
  fi
  python3 - "$dist" "$root/app/resources" "$outdir/$name.zip" "$name" "$(epoch)" \
    "$ver" "$build" "$note_en" "$note_zh" "$license_en" "$license_zh" <<'EOF'
import os, sys, time, zipfile
dist, resources, out, name, epoch, ver, build, note_en, note_zh, lic_en, lic_zh = sys.argv[1:]
# Zip times are local-time fields without a zone: the commit's time in UTC.
stamp = time.gmtime(max(int(epoch), 315532800))[:6]

def text(file, bom):
    body = open(os.path.join(resources, file), encoding="utf-8").read()
    for key, value in (("@VERSION@", ver), ("@BUILD@", build), ("@BUILD_NOTE@", note_en),
                       ("@BUILD_NOTE_ZH@", note_zh), ("@LICENSE@", lic_en), ("@LICENSE_ZH@", lic_zh)):
        body = body.replace(key, value)
    # Notepad reads CR LF everywhere, and UTF-8 with a BOM on every version.
    data = body.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    return (b"\xef\xbb\xbf" if bom else b"") + data

entries = [
    ("Vintrel.exe", open(os.path.join(dist, "Vintrel.exe"), "rb").read()),
    ("SkinKit.dll", open(os.path.join(dist, "SkinKit.dll"), "rb").read()),
    ("Data/Basic.lst", open(os.path.join(dist, "Data", "Basic.lst"), "rb").read()),
    ("Data/CommonlyUsed.lst", open(os.path.join(dist, "Data", "CommonlyUsed.lst"), "rb").read()),
    ("README.txt", text("README.txt", False)),
    ("说明.txt", text("说明.txt", True)),
]
tmp = out + ".part"
with zipfile.ZipFile(tmp, "w") as z:
    # Fixed modes, no owner: nothing of this machine's accounts. (Made on
    # "Unix" so that Info-ZIP's unzip reads the UTF-8 name of 说明.txt as such.)
    for folder in (name + "/", name + "/Data/"):
        info = zipfile.ZipInfo(folder, stamp)
        info.create_system = 3
        info.external_attr = (0o40755 << 16) | 0x10
        z.writestr(info, b"")
    for path, data in entries:
        info = zipfile.ZipInfo(name + "/" + path, stamp)
        info.create_system = 3
        info.external_attr = (0o100644 << 16) | 0x20
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data, compresslevel=9)
os.replace(tmp, out)
EOF
  (cd "$outdir" && ls Vintrel-*-win*.zip | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
  echo "package.sh: $outdir/$name.zip"
}

if [ "${1:-}" = --zip ]; then
  [ $# -eq 3 ] || die "usage: scripts/package.sh --zip DIST OUTDIR"
  zip_dist "$(cd "$2" && pwd)" "$3"
  exit 0
fi
[ $# -eq 0 ] || die "usage: scripts/package.sh [--zip DIST OUTDIR]"

build_root=${VINTREL_PACKAGE_BUILD_ROOT:-$root/build}
cd "$root"
for build in win32 win64; do
  cmake --preset "$build" -B "$build_root/$build" >/dev/null
  cmake --build "$build_root/$build" -j "$(nproc)"
  zip_dist "$build_root/$build/dist" "$root/dist"
done
cat "$root/dist/SHA256SUMS"
