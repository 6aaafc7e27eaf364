#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: packages, every build, every test.
# Both Windows builds are always built. The 64-bit one's tests always run
# (wine64); the 32-bit one's only where this machine runs 32-bit programs
# (scripts/machine.sh; VINTREL_NO32=1 takes the no-32-bit path anywhere).
# Every line of a Windows test's output starts with the build it ran on.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
step() { printf '\n==== %s ====\n' "$*"; }
# Prefixes each line with the build, keeping the command's exit status.
tagged() {
  local build=$1
  shift
  "$@" 2>&1 | sed -u "s/^/[$build] /"
}

step "native: build and test"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

step "asan: build and test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

for build in win32 win64; do
  step "$build: Vintrel.exe, SkinKit.dll, Data; $build-tests"
  cmake --preset "$build" >/dev/null
  cmake --build --preset "$build" -j "$jobs"
  cmake --preset "$build-tests" >/dev/null
  cmake --build --preset "$build-tests" -j "$jobs"
done

source scripts/machine.sh
builds=(win64)
if [ "$VINTREL_RUNS_32BIT" = yes ]; then
  builds=(win32 win64)
else
  step "win32: built, not run"
  echo "[win32] built build/win32/dist and build/win32-tests but not run here: $VINTREL_NO32_REASON"
fi

for build in "${builds[@]}"; do
  step "$build-tests: platform, ANSI boundary and SkinKit.dll under Wine ($build)"
  # SkinKit's tests make real windows: they need a display, a private one here.
  tagged "$build" env VINTREL_WINE_BUILD="$build" \
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$build-tests" -j 1

  step "end to end: Vintrel.exe under Wine on Xvfb ($build)"
  for check in tests/e2e/run.sh tests/e2e/edit_menu.sh tests/e2e/runaway_start.sh tests/e2e/subject_typing.sh \
    tests/e2e/wheel_scroll.sh tests/e2e/close_time.sh tests/e2e/package_check.sh tests/e2e/full_text.sh \
    tests/e2e/large_subject.sh tests/e2e/replace_page.sh; do
    tagged "$build" "$check" "build/$build/dist"
  done
  # The same at 11 MB, where the box shows the text through its own view.
  tagged "$build" tests/e2e/large_subject.sh "build/$build/dist" 500000
done
step "all tests passed (Windows builds run: ${builds[*]})"
