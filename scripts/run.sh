#!/usr/bin/env bash
# Runs the program: installs what is missing, builds the 32-bit program where
# this machine runs 32-bit programs, else the 64-bit one (build/win32/dist or
# build/win64/dist), prepares that build's Wine prefix (inside build/, Chinese
# locale, CJK font replacements, no add-on prompts) and starts Vintrel.exe
# under Wine on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no DISPLAY; start it from a graphical session or set DISPLAY" >&2
  exit 1
fi

source scripts/machine.sh
if [ "$VINTREL_RUNS_32BIT" = yes ]; then
  build=win32
  echo "run.sh: starting the 32-bit program (build/win32/dist/Vintrel.exe) under wine"
else
  build=win64
  echo "run.sh: starting the 64-bit program (build/win64/dist/Vintrel.exe) under wine64;" \
    "the 32-bit one does not run here: $VINTREL_NO32_REASON"
fi

cmake --preset "$build" >/dev/null
cmake --build --preset "$build"

export VINTREL_WINE_BUILD=$build
source scripts/wine-env.sh
# The toolkit is looked for in the current folder first.
cd "build/$build/dist"
exec "$VINTREL_WINE" Vintrel.exe
