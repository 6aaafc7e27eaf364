# Sourced: the Wine environment of one Windows build, and its prefix prepared once.
# VINTREL_WINE_BUILD: win32 (default) or win64. Each has a prefix of its own
# (WINEARCH differs): build/wineprefix and build/wineprefix64, or
# VINTREL_WINEPREFIX. Programs are started with "$VINTREL_WINE": the 64-bit
# loader is named directly, since Debian's `wine` starts the 32-bit loader
# whenever wine32 is installed, even where the kernel refuses it.
_vintrel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export VINTREL_WINE_BUILD=${VINTREL_WINE_BUILD:-win32}
case $VINTREL_WINE_BUILD in
  win32)
    export WINEARCH=win32
    export WINEPREFIX=${VINTREL_WINEPREFIX:-$_vintrel_root/build/wineprefix}
    export VINTREL_WINE=wine
    unset WINELOADER
    ;;
  win64)
    export WINEARCH=win64
    export WINEPREFIX=${VINTREL_WINEPREFIX:-$_vintrel_root/build/wineprefix64}
    export VINTREL_WINE=/usr/lib/wine/wine64
    export WINELOADER=$VINTREL_WINE
    ;;
  *)
    echo "wine-env.sh: VINTREL_WINE_BUILD must be win32 or win64, not '$VINTREL_WINE_BUILD'" >&2
    return 1
    ;;
esac
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8

if [ ! -f "$WINEPREFIX/.vintrel-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$VINTREL_WINE" wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  # Draw the faces the program asks for with the installed CJK font.
  for face in "微软雅黑" "Microsoft YaHei" "宋体" "SimSun" "新宋体" "NSimSun"; do
    "$VINTREL_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 || true
  done
  wineserver -w || true
  touch "$WINEPREFIX/.vintrel-ready"
fi

# One server that outlives each program by 30 s: back-to-back runs (a test per
# process under ctest) then neither start a server nor wait for one to end, and
# no server holds a test's output open.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
