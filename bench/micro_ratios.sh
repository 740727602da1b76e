#!/usr/bin/env bash
# Runs the microbenchmarks and prints each pair side by side: the number class's time, GMP's time
# and their ratio, routine by routine and size by size. Needs jq.
#
# usage: bench/micro_ratios.sh [-s] [BENCHMARK_OPTIONS...]
#   -s  skip the build of the bench preset
# Other options go to arbitrary_bench, e.g. --benchmark_filter=square --benchmark_min_time=1
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if [[ "${1:-}" == "-s" ]]; then
  shift
else
  cmake --preset bench > /dev/null
  cmake --build --preset bench -j "$(nproc)" > /dev/null
fi
command -v jq > /dev/null || { echo "micro_ratios.sh: jq is missing (scripts/deps bench installs it)" >&2; exit 1; }

json="$(mktemp)"
context="$(mktemp)"
trap 'rm -f "$json" "$context"' EXIT
# The machine's description that the library writes on stderr comes first, then the table.
status=0
build/bench/bench/arbitrary_bench --benchmark_out="$json" --benchmark_out_format=json "$@" \
  > /dev/null 2> "$context" || status=$?
cat "$context" >&2
((status == 0)) || exit "$status"

# A name BM_<routine>_<side>/<size> pairs with the one of the other side; times in ns. With
# --benchmark_repetitions the medians are paired (their names end in _median).
printf '%-10s %7s %14s %14s %9s\n' routine size arbitrary_ns gmp_ns ratio
jq -r '
  (.benchmarks | any(.run_type == "aggregate")) as $aggregated
  | [.benchmarks[]
   | select(if $aggregated then .aggregate_name == "median" else .run_type == "iteration" end)
   | (.run_name // .name
      | capture("^BM_(?<routine>.+)_(?<side>arbitrary|gmp)/(?<size>[0-9]+)$")) as $n
   | {routine: $n.routine, side: $n.side, size: ($n.size | tonumber), ns: .real_time}]
  | group_by([.routine, .size])[]
  | (map(select(.side == "arbitrary"))[0].ns) as $ours
  | (map(select(.side == "gmp"))[0].ns) as $gmp
  | select($ours != null and $gmp != null)
  | [.[0].routine, .[0].size, $ours, $gmp, $ours / $gmp] | @tsv' "$json" |
  awk -F'\t' '{ printf "%-10s %7d %14.0f %14.0f %9.1f\n", $1, $2, $3, $4, $5 }'
