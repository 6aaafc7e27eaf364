#!/usr/bin/env bash
# vintrel-grep in its default line mode against the peers a user would reach
# for, same machine, same files, one run of this script:
#   1. -c over the search_speed text for the 19 patterns of search_speed;
#   2. -rn over a tree of this repository's files copied 20 times;
#   3. peak memory of -c over a 1 GB file.
# Each time is the median of RUNS runs (after one warm-up), whole process.
# The peers come from the distribution's packages (installed here if missing):
# pcre2grep (JIT on), ripgrep, ugrep, and GNU grep -P.
#   bench/grep_speed.sh [BUILD_DIR] [TEXT_FILE] [RUNS]
set -euo pipefail

build="${1:-build/native}"
text="${2:-/work/shared/bench/input-text.txt}"
runs="${3:-5}"
vgrep="$(realpath "$build/cli/vintrel-grep")"
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${TMPDIR:-/tmp}/vintrel-grep-speed"
mkdir -p "$work"

missing=()
command -v pcre2grep >/dev/null || missing+=(pcre2-utils)
command -v rg >/dev/null || missing+=(ripgrep)
command -v ugrep >/dev/null || missing+=(ugrep)
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

# Median wall time in ms of RUNS runs of the command. The output goes to a
# file, not /dev/null: GNU grep stops at the first match when it sees that.
median_ms() {
  local times=() start end
  "$@" >"$work/out" 2>&1 || true
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s%N)
    "$@" >"$work/out" 2>&1 || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

# name|letters|pattern (the pattern last: it may hold "|"): the set of
# search_speed, whose "m" flag line mode needs no more (each line is a
# subject). ripgrep's own engine has no look-around or back-reference: the
# rows marked P give it -P.
cases=(
  "Email||[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+"
  "URI||[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?(?:#[^\\s]*)?"
  "IPv4||(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])"
  "words||\\w+"
  "snake_case||\\b[a-z]+(?:_[a-z]+)+\\b"
  "camelCase||\\b[a-z]+(?:[A-Z][a-z]+)+\\b"
  "numbers||\\d+(?:\\.\\d+)?"
  "dates||\\d{4}-\\d{2}-\\d{2}"
  "quoted||\"[^\"\\n]*\""
  "tags||</?[A-Za-z][\\w-]*(?:\\s[^<>]*)?>"
  "URL||https?://[^\\s)\\]>\"']+"
  "keywords||\\b(?:function|return|class|import|while|public|static|const|print|string)\\b"
  "nocase|-i|\\b(?:python|java|haskell|ruby)\\b"
  "headings||^#+ .*\$"
  "comments||^\\s*(?://|#).*\$"
  "doubled word|P|\\b(\\w+)\\s+\\1\\b"
  "look-ahead|P|\\b\\w+(?=\\()"
  "look-behind|P|(?<=\\\$)\\w+"
  "lazy line||\\[.*?\\]"
)

geo() { awk -v l="$1" -v n="$2" 'BEGIN { printf "%.2f", exp(l / n) }'; }
addlog() { awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.9f", l + log(a / b) }'; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs each, medians"
echo "peers: $(pcre2grep --version 2>&1 | sed -n 1p); $(rg --version | sed -n 1p); $(ugrep --version | sed -n 1p); $(grep --version | sed -n 1p)"
echo
echo "## -c over $(basename "$text") ($(du -h "$text" | cut -f1)), line mode"
echo
echo "| pattern (lines) | vintrel-grep | pcre2grep | ripgrep | ugrep -P | grep -P | / pcre2grep |"
echo "|---|---:|---:|---:|---:|---:|---:|"
lp=0 lr=0 lu=0 lg=0 n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name letters pattern <<<"$c"
  i=(); [[ "$letters" == "-i" ]] && i=(-i)
  rgP=(); [[ "$letters" == "P" ]] && rgP=(-P)
  [[ "$letters" == "P" ]] && letters=""
  count=$("$vgrep" -c "${i[@]}" -e "$pattern" "$text" || true)
  mark=""
  for peer in pcre2grep "rg ${rgP[*]}" "ugrep -P" "grep -P"; do
    read -r -a argv <<<"$peer"
    other=$(LC_ALL=C "${argv[@]}" -c "${i[@]}" -e "$pattern" "$text" || true)
    [[ "$other" != "$count" ]] && mark+=" (${argv[0]}: $other)"
  done
  tv=$(median_ms "$vgrep" -c "${i[@]}" -e "$pattern" "$text")
  tp=$(median_ms pcre2grep -c "${i[@]}" -e "$pattern" "$text")
  tr=$(median_ms rg -c "${rgP[@]}" "${i[@]}" -e "$pattern" "$text")
  tu=$(median_ms ugrep -c -P "${i[@]}" -e "$pattern" "$text")
  tg=$(median_ms env LC_ALL=C grep -c -P "${i[@]}" -e "$pattern" "$text")
  lp=$(addlog "$lp" "$tv" "$tp"); lr=$(addlog "$lr" "$tv" "$tr")
  lu=$(addlog "$lu" "$tv" "$tu"); lg=$(addlog "$lg" "$tv" "$tg")
  n=$((n + 1))
  ratio=$(awk -v a="$tv" -v b="$tp" 'BEGIN { printf "%.2f", a / b }')
  echo "| $name ($count$mark) | $tv ms | $tp ms | $tr ms | $tu ms | $tg ms | $ratio |"
done
echo
echo "geometric mean of vintrel-grep's time over each peer's: pcre2grep $(geo "$lp" $n)," \
  "ripgrep $(geo "$lr" $n), ugrep -P $(geo "$lu" $n), grep -P $(geo "$lg" $n)"

# The tree: this repository's tracked text files, 20 copies.
tree="$work/tree"
if [[ ! -d "$tree" ]]; then
  mkdir -p "$tree/0"
  (cd "$repo" && git ls-files -z | grep -zE '\.(cpp|h|c|cmake|sh|txt|md|lst)$' | xargs -0 cp --parents -t "$tree/0")
  for k in $(seq 1 19); do cp -r "$tree/0" "$tree/$k"; done
fi
files=$(find "$tree" -type f | wc -l)
echo
echo "## -rn over a tree of $files files ($(du -sh "$tree" | cut -f1))"
echo
echo "| pattern (lines) | vintrel-grep | pcre2grep | ripgrep | ugrep -P | grep -P | / pcre2grep |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for pattern in 'SearchAll' '\b[A-Z]\w+::\w+\(' '\bfor \(.*;.*;'; do
  lines=$(cd "$work" && "$vgrep" -rn -e "$pattern" tree | wc -l)
  mark=""
  for peer in "pcre2grep -rn" "rg -n --no-ignore" "ugrep -rn -P" "grep -rn -P"; do
    read -r -a argv <<<"$peer"
    other=$(cd "$work" && LC_ALL=C "${argv[@]}" -e "$pattern" tree | wc -l)
    [[ "$other" != "$lines" ]] && mark+=" (${argv[0]}: $other)"
  done
  tv=$(cd "$work" && median_ms "$vgrep" -rn -e "$pattern" tree)
  tp=$(cd "$work" && median_ms pcre2grep -rn -e "$pattern" tree)
  tr=$(cd "$work" && median_ms rg -n --no-ignore -e "$pattern" tree)
  tu=$(cd "$work" && median_ms ugrep -rn -P -e "$pattern" tree)
  tg=$(cd "$work" && median_ms env LC_ALL=C grep -rn -P -e "$pattern" tree)
  ratio=$(awk -v a="$tv" -v b="$tp" 'BEGIN { printf "%.2f", a / b }')
  echo "| \`$pattern\` ($lines$mark) | $tv ms | $tp ms | $tr ms | $tu ms | $tg ms | $ratio |"
done

# Memory: a 1 GB file of the same text.
big="$work/big.txt"
if [[ ! -f "$big" ]]; then
  : >"$big"
  while (($(stat -c %s "$big") < 1073741824)); do cat "$text" >>"$big"; done
fi
echo
echo "## -c over a $(du -h "$big" | cut -f1) file: peak memory (one run each)"
echo
echo "| command | lines | wall | peak RSS |"
echo "|---|---:|---:|---:|"
for cmd in "$vgrep -c \\d{4}-\\d{2}-\\d{2}" "pcre2grep -c \\d{4}-\\d{2}-\\d{2}" "rg -c \\d{4}-\\d{2}-\\d{2}"; do
  read -r -a argv <<<"$cmd"
  /usr/bin/time -o "$work/time" -f '%e %M' "${argv[@]}" "$big" >"$work/count" 2>/dev/null || true
  read -r wall rss <"$work/time"
  echo "| \`${cmd/#$vgrep/vintrel-grep} FILE\` | $(cat "$work/count") | ${wall} s | $((rss / 1024)) MB |"
done
