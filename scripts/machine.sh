# Sourced: does this machine run 32-bit programs? Found out by starting one
# (Wine's 32-bit server), never by looking for files: some kernels refuse them
# with "Exec format error" although every package is installed.
# Sets VINTREL_RUNS_32BIT (yes/no) and, when no, VINTREL_NO32_REASON.
# VINTREL_NO32=1 takes the no-32-bit path on any machine.
if [ -z "${VINTREL_RUNS_32BIT:-}" ]; then
  if [ "${VINTREL_NO32:-0}" = 1 ]; then
    VINTREL_RUNS_32BIT=no
    VINTREL_NO32_REASON="VINTREL_NO32=1 asked for the no-32-bit path"
  elif _vintrel_out=$(/usr/lib/wine/wineserver32 --version 2>&1); then
    VINTREL_RUNS_32BIT=yes
  else
    VINTREL_RUNS_32BIT=no
    VINTREL_NO32_REASON="a 32-bit program (Wine's wineserver32) did not start: $(printf '%s' "${_vintrel_out:-no output}" | head -n 1)"
  fi
  unset _vintrel_out
  export VINTREL_RUNS_32BIT VINTREL_NO32_REASON
fi
