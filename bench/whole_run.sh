#!/usr/bin/env bash
# Times whole runs of the program as a user makes them, beside bc computing the same truncated
# roots and beside the GMP version of the program, and prints one table: seconds of each, the
# ratios ours/GMP and bc/ours, and the peak memory (max RSS) of each.
#
# The program and the GMP version read "no" and "length" and write every pass; bc computes
# "scale=i; sqrt(no)" for every i from 1 to length-1 in one process, the same roots truncated to
# the same places. bc's time grows seven- to tenfold per doubling of the length (47 s at 2000 on
# the machine of docs/performance.md), so it runs only up to a cap (-b) and for fewer runs (-R).
# The outputs of the program and the GMP version are compared byte for byte at every length,
# which keeps the reference honest.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/whole_run.sh [-l LENGTHS] [-r RUNS] [-R BC_RUNS] [-b BC_MAX] [-n NO] [-m STAT] [-s]
  -l LENGTHS  lengths to run, quoted and space-separated (default "250 500 600 1000 2000")
  -r RUNS     timed runs of the program and the GMP version at each length (default 5)
  -R BC_RUNS  timed runs of bc at each length (default 3)
  -b BC_MAX   the longest length at which bc runs (default 2000; 0 leaves bc out)
  -n NO       the integer whose root is computed (default 2)
  -m STAT     median or min of the runs (default median); on a machine whose speed drifts with
              its neighbours, min is the steadier estimate of the undisturbed time
  -s          skip the build of the bench preset
Times are wall times, by hyperfine when it is installed, otherwise by a loop on
date +%s.%N. Memory is the maximum resident set of one run before the timed ones, which also
warms the caches, by /usr/bin/time -f %M (Debian package "time").
EOF
}

lengths="250 500 600 1000 2000"
runs=5
bc_runs=3
bc_max=2000
no=2
statistic=median
build=1
while getopts "l:r:R:b:n:m:sh" option; do
  case "$option" in
    l) lengths="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    R) bc_runs="$OPTARG" ;;
    b) bc_max="$OPTARG" ;;
    n) no="$OPTARG" ;;
    m) statistic="$OPTARG" ;;
    s) build=0 ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

case "$statistic" in
  median) column=4 ;;
  min) column=7 ;;
  *) echo "whole_run.sh: -m takes median or min" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
ours="build/bench/driver/sqrt_digits"
gmp="build/bench/bench/gmp_sqrt_digits"

if [[ ! -x /usr/bin/time ]]; then
  echo "whole_run.sh: /usr/bin/time is missing (Debian package \"time\")" >&2
  exit 1
fi
command -v bc > /dev/null || { echo "whole_run.sh: bc is missing" >&2; exit 1; }
if ((build)); then
  cmake --preset bench > /dev/null
  cmake --build --preset bench -j "$(nproc)" > /dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# seconds NAME RUNS COMMAND: the median or the least wall time of COMMAND over RUNS runs.
seconds() {
  local name="$1" runs="$2" command="$3"
  if command -v hyperfine > /dev/null; then
    # Its warnings (outliers on a busy machine) go to a log, not into the table.
    if ! hyperfine --style none --runs "$runs" --export-csv "$work/$name.csv" "$command" \
      > /dev/null 2> "$work/hyperfine.log"; then
      cat "$work/hyperfine.log" >&2
      return 1
    fi
    # Columns: command, mean, stddev, median, user, system, min, max.
    awk -F, -v column="$column" 'NR == 2 { printf "%.4f", $column }' "$work/$name.csv"
  else
    local r start end
    for ((r = 0; r < runs; r++)); do
      start=$(date +%s.%N)
      # In this shell, so that no shell start-up is timed with the command.
      eval "$command"
      end=$(date +%s.%N)
      awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
    done | sort -g | awk -v statistic="$statistic" '{ t[NR] = $1 }
      END {
        if (statistic == "min") m = t[1]
        else m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%.4f", m
      }'
  fi
}

# peak_kib OUTPUT INPUT PROGRAM...: the max RSS in KiB of one run of PROGRAM reading INPUT,
# its standard output kept in OUTPUT.
peak_kib() {
  local output="$1" input="$2"
  shift 2
  /usr/bin/time -f %M -o "$work/rss" "$@" < "$input" > "$output"
  tail -n 1 "$work/rss"
}

mib() { awk -v k="$1" 'BEGIN { printf "%.2f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "-" }'; }

echo "no = $no; ${statistic}s of $runs runs ($bc_runs for bc); bc up to length $bc_max"
# Other work on the machine inflates wall times; the load says how quiet it was.
read -r load_1 _ < /proc/loadavg
echo "load average before: $load_1 on $(nproc) processors"
printf '%7s %10s %10s %10s %9s %9s %9s %9s %9s\n' length ours_s gmp_s bc_s ours/gmp bc/ours \
  ours_MiB gmp_MiB bc_MiB
for length in $lengths; do
  printf '%s\n%s\n' "$no" "$length" > "$work/dialogue"
  # The same roots from bc: "scale=i; sqrt(no)" for i = 1 .. length-1.
  awk -v no="$no" -v n="$length" 'BEGIN { for (i = 1; i < n; i++) print "scale=" i "; sqrt(" no ")" }' \
    > "$work/bc_input"

  ours_rss=$(peak_kib "$work/ours.out" "$work/dialogue" "$ours")
  gmp_rss=$(peak_kib "$work/gmp.out" "$work/dialogue" "$gmp")
  if ! cmp -s "$work/ours.out" "$work/gmp.out"; then
    echo "whole_run.sh: at length $length the GMP version's output differs from the program's" >&2
    exit 1
  fi
  ours_s=$(seconds ours "$runs" "$ours < $work/dialogue > /dev/null")
  gmp_s=$(seconds gmp "$runs" "$gmp < $work/dialogue > /dev/null")
  if ((length <= bc_max)); then
    bc_rss=$(peak_kib /dev/null "$work/bc_input" bc -q)
    bc_s=$(seconds bc "$bc_runs" "bc -q < $work/bc_input > /dev/null")
    bc_ratio=$(ratio "$bc_s" "$ours_s")
    bc_mib=$(mib "$bc_rss")
  else
    bc_s="-" bc_ratio="-" bc_mib="-"
  fi
  printf '%7s %10s %10s %10s %9s %9s %9s %9s %9s\n' "$length" "$ours_s" "$gmp_s" "$bc_s" \
    "$(ratio "$ours_s" "$gmp_s")" "$bc_ratio" "$(mib "$ours_rss")" "$(mib "$gmp_rss")" "$bc_mib"
done
