#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: does nothing
# when all of them are present. The 64-bit Windows side (x86_64 cross compiler,
# wine64) is always installed; the 32-bit one (i386 architecture, wine32) where
# it can be: a machine that cannot install it still builds and tests the rest.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev libpcre2-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64
  xvfb xdotool imagemagick x11-utils file libx11-dev
  locales fonts-wqy-microhei python3
)
packages32=(wine32:i386)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
apt_install() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing32=()
for p in "${packages32[@]}"; do installed "$p" || missing32+=("$p"); done

if [ ${#missing[@]} -gt 0 ] || [ ${#missing32[@]} -gt 0 ]; then
  if [ ${#missing32[@]} -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386 ||
      echo "setup.sh: could not add the i386 architecture; the 32-bit Windows build will not run here"
  fi
  "${sudo_cmd[@]}" apt-get update -q
  [ ${#missing[@]} -eq 0 ] || apt_install "${packages[@]}"
  if [ ${#missing32[@]} -gt 0 ]; then
    apt_install "${packages32[@]}" ||
      echo "setup.sh: wine32 could not be installed; the 32-bit Windows build will not run here"
  fi
fi

if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
