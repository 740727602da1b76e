#!/usr/bin/env bash
# Regenerates every figure of docs/performance.md in one run: builds the bench preset once, takes
# the machine's description, runs micro_ratios.sh and whole_run.sh, and prints their tables as
# markdown. With -w it also puts them into docs/performance.md in place of the figures between
# the lines "<!-- report.sh: begin -->" and "<!-- report.sh: end -->".
#
# The raw results stay in build/bench/report/: the microbenchmarks' CSV and each script's output.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/report.sh [-w] [-t TITLE] [-M MICRO_OPTIONS] [-W WHOLE_OPTIONS] [-s]
  -w                 write the tables into docs/performance.md as well
  -t TITLE           the heading of the figures (default "Figures")
  -M MICRO_OPTIONS   options for micro_ratios.sh, e.g. -M '-D ""' leaves out 10^6 digits
  -W WHOLE_OPTIONS   options for whole_run.sh, e.g. -W '-l "600 1000 2000" -p 0'
  -s                 skip the build of the bench preset
The whole report took about seven minutes on the machine of docs/performance.md before the
class turned subquadratic, most of it in the class's quadratic routines at 10^6 digits and in
the whole runs at length 8000.
EOF
}

write=0
title="Figures"
micro_options=""
whole_options=""
build=1
while getopts "wt:M:W:sh" option; do
  case "$option" in
    w) write=1 ;;
    t) title="$OPTARG" ;;
    M) micro_options="$OPTARG" ;;
    W) whole_options="$OPTARG" ;;
    s) build=0 ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
document="docs/performance.md"
begin_mark="<!-- report.sh: begin -->"
end_mark="<!-- report.sh: end -->"
if ((write)) && ! { grep -qxF "$begin_mark" "$document" && grep -qxF "$end_mark" "$document"; }; then
  echo "report.sh: $document lacks the lines $begin_mark and $end_mark" >&2
  exit 1
fi
if ((build)); then
  cmake --preset bench > /dev/null
  cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" > /dev/null
fi

out="build/bench/report"
mkdir -p "$out"
started=$(date +%s)
read -r load_before _ < /proc/loadavg

# The options strings are split as a shell would split them, quotes included.
eval "micro_words=($micro_options)"
eval "whole_words=($whole_options)"
# shellcheck disable=SC2154 # both arrays are set by the eval above
bench/micro_ratios.sh -s -f markdown -o "$out/micro.csv" "${micro_words[@]}" \
  > "$out/micro.md" 2> "$out/micro.log"
# shellcheck disable=SC2154
bench/whole_run.sh -s -f markdown "${whole_words[@]}" > "$out/whole.md" 2> "$out/whole.log"

read -r load_after _ < /proc/loadavg
minutes=$(awk -v s="$(($(date +%s) - started))" 'BEGIN { printf "%.1f", s / 60 }')

# version PACKAGE: the upstream version of a Debian package, or "-" when it is not installed.
version() {
  { dpkg-query -W -f='${Version}' "$1" 2> /dev/null || printf -- '-'; } | sed 's/^[0-9]*://; s/[+-].*//'
}
# The model, family and clock, and the instruction set extensions that wide multiplication uses.
cpu=$(awk -F': ' '
  /^model name/ && !model { model = $2 }
  /^cpu family/ && !family { family = $2 }
  /^cpu MHz/ && !mhz { mhz = $2 }
  /^flags/ && !flags {
    flags = " " $2 " "
    for (i = split("avx2 bmi2 adx avx512f", wanted, " "); i > 0; i--)
      if (index(flags, " " wanted[i] " ")) have = wanted[i] (have ? ", " have : "")
  }
  END { printf "%s (family %s, %.0f MHz, %s)", model, family, mhz, have }' /proc/cpuinfo)
memory=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
compiler=$(awk -F'=' '$1 == "CMAKE_CXX_COMPILER:FILEPATH" { print $2 }' build/bench/CMakeCache.txt)
compiler_version=$("$compiler" --version | head -n 1)
os=$(awk -F= '$1 == "PRETTY_NAME" { gsub(/"/, "", $2); print $2 }' /etc/os-release)
kernel=$(uname -r)
commit=$(git rev-parse --short HEAD)
# The last commit that changed what is measured: the class, the program, the benchmarks.
measured=$(git log -1 --format=%h -- arbitrary driver bench)
dirty=""
git diff --quiet HEAD -- arbitrary driver bench || dirty=", with uncommitted changes"

{
  echo "### $title"
  echo
  if [[ "$measured" == "$commit" ]]; then
    echo "Commit \`$commit\`$dirty,"
  else
    echo "Commit \`$commit\` (the class, the program and the benchmarks as of \`$measured\`$dirty),"
  fi
  echo "$(date -u '+%Y-%m-%d %H:%M') UTC: \`bench/report.sh\` took $minutes minutes; load average"
  echo "$load_before at the start, $load_after at the end."
  echo
  echo "| Machine | |"
  echo "|---|---|"
  echo "| Processors | $(nproc) (\`nproc\`); the benchmarks run on one |"
  echo "| CPU | $cpu |"
  echo "| Memory | $memory |"
  echo "| OS | $os, Linux $kernel |"
  echo "| Compiler | $compiler_version, the \`bench\` preset (Release) |"
  echo "| References | GMP $(version libgmp-dev), Google Benchmark $(version libbenchmark-dev), bc $(version bc) |"
  echo
  echo "#### Operations"
  echo
  echo "\`bench/micro_ratios.sh -s -f markdown${micro_options:+ $micro_options}\`: wall times (by default medians of three"
  echo "repetitions up to 10^5 digits and one run at 10^6); each exponent is from the size before."
  echo
  cat "$out/micro.md"
  echo
  echo "#### Whole run"
  echo
  echo "\`bench/whole_run.sh -s -f markdown${whole_options:+ $whole_options}\`:"
  echo
  cat "$out/whole.md"
} > "$out/report.md"
cat "$out/report.md"

if ((write)); then
  awk -v begin="$begin_mark" -v end="$end_mark" -v report="$out/report.md" '
    $0 == begin { print; while ((getline line < report) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$document" > "$out/performance.md"
  mv "$out/performance.md" "$document"
  echo "report.sh: the figures are in $document" >&2
fi
