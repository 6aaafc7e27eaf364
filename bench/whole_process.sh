#!/usr/bin/env bash
# Whole process, as a user pays it (start-up, file read, conversion, search):
# `vintrel-grep -U -c PATTERN FILE` against pcre2_count, the same count with
# PCRE2's 16-bit interpreter and JIT. Best wall time of RUNS runs each; exits 1
# when the counts disagree.
#   bench/whole_process.sh [BUILD_DIR] [TEXT_FILE] [RUNS]
set -euo pipefail

build="${1:-build/native}"
text="${2:-/work/shared/bench/input-text.txt}"
runs="${3:-5}"
grep="$build/cli/vintrel-grep"
count="$build/bench/pcre2_count"

# name, letters (vintrel-grep's; "-" for none), pattern: the set of search_speed.
cases=(
  "Email|-|[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+"
  "URI|-|[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?(?:#[^\\s]*)?"
  "IPv4|-|(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])"
  "words|-|\\w+"
  "snake_case|-|\\b[a-z]+(?:_[a-z]+)+\\b"
  "camelCase|-|\\b[a-z]+(?:[A-Z][a-z]+)+\\b"
  "numbers|-|\\d+(?:\\.\\d+)?"
  "dates|-|\\d{4}-\\d{2}-\\d{2}"
  "quoted|-|\"[^\"\\n]*\""
  "tags|-|</?[A-Za-z][\\w-]*(?:\\s[^<>]*)?>"
  "URL|-|https?://[^\\s)\\]>\"']+"
  "keywords|-|\\b(?:function|return|class|import|while|public|static|const|print|string)\\b"
  "nocase|-i|\\b(?:python|java|haskell|ruby)\\b"
  "headings m|-m|^#+ .*\$"
  "comments m|-m|^\\s*(?://|#).*\$"
  "doubled word|-|\\b(\\w+)\\s+\\1\\b"
  "look-ahead|-|\\b\\w+(?=\\()"
  "look-behind|-|(?<=\\\$)\\w+"
  "lazy line|-|\\[.*?\\]"
)

# "best wall time in ns, output" of RUNS runs of the command (the output is
# one count).
best() {
  local best_ns="" start end last=""
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s%N)
    last=$("$@" || true)
    end=$(date +%s%N)
    local ns=$((end - start))
    if [[ -z "$best_ns" || $ns -lt $best_ns ]]; then best_ns=$ns; fi
  done
  echo "$best_ns $last"
}

echo "$text, best of $runs runs, whole process"
echo
echo "| pattern (matches) | vintrel-grep --count | PCRE2 interpreter | PCRE2 JIT | / interpreter | / JIT |"
echo "|---|---:|---:|---:|---:|---:|"
agree=1
logs="0 0"
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name letters pattern <<<"$c"
  opts=()
  [[ "$letters" != "-" ]] && opts=("$letters")
  # vintrel-grep counts matches of the whole input with -U -c; its -m is grep's.
  gopts=("${opts[@]/#-m/--line-anchors}")
  read -r tv cv <<<"$(best "$grep" -U -c "${gopts[@]}" -- "$pattern" "$text")"
  read -r ti ci <<<"$(best "$count" "${opts[@]}" "$pattern" "$text")"
  read -r tj cj <<<"$(best "$count" --jit "${opts[@]}" "$pattern" "$text")"
  mark=""
  if [[ "$cv" != "$ci" || "$ci" != "$cj" ]]; then mark=" DISAGREE ($cv, $ci, $cj)"; agree=0; fi
  read -r ri rj <<<"$(awk -v v="$tv" -v i="$ti" -v j="$tj" 'BEGIN { printf "%.2f %.2f", v / i, v / j }')"
  logs=$(awk -v l="$logs" -v v="$tv" -v i="$ti" -v j="$tj" 'BEGIN { split(l, a, " "); printf "%.9f %.9f", a[1] + log(v / i), a[2] + log(v / j) }')
  n=$((n + 1))
  awk -v name="$name" -v c="$ci" -v v="$tv" -v i="$ti" -v j="$tj" -v ri="$ri" -v rj="$rj" -v mark="$mark" \
    'BEGIN { printf "| %s (%s) | %.1f ms | %.1f ms | %.1f ms | %s | %s |%s\n", name, c, v / 1e6, i / 1e6, j / 1e6, ri, rj, mark }'
done
awk -v l="$logs" -v n="$n" 'BEGIN { split(l, a, " "); printf "| geometric mean of the ratios | | | | %.2f | %.2f |\n", exp(a[1] / n), exp(a[2] / n) }'
if [[ $agree -eq 0 ]]; then
  echo
  echo "COUNTS DISAGREE (see the rows marked DISAGREE)"
  exit 1
fi
