#!/usr/bin/env bash
# Runs the microbenchmarks and prints each pair side by side: per operation and size the number
# class's time, GMP's time, their ratio, and the growth exponent of each side from the size
# before, log(t2 / t1) / log(n2 / n1), with the class's exponent minus GMP's. Then it checks the
# targets: every operation within 3x of GMP at 10^5 digits, and its exponent from 10^4 to 10^5
# digits at most 0.15 above GMP's.
#
# The sizes up to 10^5 digits run with repetitions (their medians are paired); 10^6 digits runs
# once, since an operation that is quadratic in the class takes a minute there.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/micro_ratios.sh [-s] [-d DIGITS] [-D DIGITS] [-p REPS] [-f FORMAT] [-o CSV] [-i CSV]
                             [BENCHMARK_OPTIONS...]
  -d DIGITS  sizes run with repetitions, quoted and space-separated (default "1000 10000 100000")
  -D DIGITS  sizes run once (default "1000000"; "" leaves them out)
  -p REPS    repetitions at the -d sizes (default 3), the median of them taken
  -f FORMAT  text (default) or markdown tables
  -o CSV     keep the benchmark's raw results (CSV) in this file
  -i CSV     run nothing: read the raw results of an earlier run (-o) instead
  -s         skip the build of the bench preset
Other options go to arbitrary_bench, e.g. --benchmark_filter=divide --benchmark_min_time=1
Times are wall times (Google Benchmark's real_time).
EOF
}

digits="1000 10000 100000"
once_digits="1000000"
repetitions=3
format=text
keep=""
input=""
build=1
# Options come first; the first word that starts with "--" and all after it go to the benchmark.
value() {
  (($# >= 2)) || { echo "micro_ratios.sh: $1 needs a value" >&2; exit 2; }
  printf '%s' "$2"
}
while (($#)); do
  case "$1" in
    -d) digits="$(value "$@")"; shift 2 ;;
    -D) once_digits="$(value "$@")"; shift 2 ;;
    -p) repetitions="$(value "$@")"; shift 2 ;;
    -o) keep="$(value "$@")"; shift 2 ;;
    -i) input="$(value "$@")"; shift 2 ;;
    -f) format="$(value "$@")"; shift 2 ;;
    -s) build=0; shift ;;
    -h) usage; exit 0 ;;
    --*) break ;;
    *) usage >&2; exit 2 ;;
  esac
done

case "$format" in
  text) markdown=0 ;;
  markdown) markdown=1 ;;
  *) echo "micro_ratios.sh: -f takes text or markdown" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bench="build/bench/bench/arbitrary_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
results="$work/results.csv"

if [[ -n "$input" ]]; then
  cp "$input" "$results"
else
  if ((build)); then
    cmake --preset bench > /dev/null
    cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" > /dev/null
  fi
  # run OUT DIGITS OPTIONS...: the benchmarks at DIGITS, raw results (CSV) into OUT. The
  # machine's description that the library writes on stderr goes to stderr once.
  run() {
    local out="$1" sizes="$2"
    shift 2
    local status=0
    ARBITRARY_BENCH_DIGITS="$sizes" "$bench" --benchmark_out="$out" \
      --benchmark_out_format=csv "$@" > /dev/null 2> "$work/context" || status=$?
    [[ -n "${context_shown:-}" ]] || cat "$work/context" >&2
    context_shown=1
    if ((status != 0)); then
      cat "$work/context" >&2
      exit "$status"
    fi
  }
  : > "$results"
  if [[ -n "${digits// /}" ]]; then
    run "$work/repeated.csv" "$digits" --benchmark_repetitions="$repetitions" \
      --benchmark_report_aggregates_only=true "$@"
    cat "$work/repeated.csv" >> "$results"
  fi
  if [[ -n "${once_digits// /}" ]]; then
    run "$work/once.csv" "$once_digits" "$@"
    cat "$work/once.csv" >> "$results"
  fi
fi
[[ -z "$keep" ]] || cp "$results" "$keep"

# Rows "BM_<operation>_<side>/<digits>[_<aggregate>]",iterations,real_time,cpu_time,unit,...; a
# median stands for its repetitions, a single run for itself.
awk -F, -v markdown="$markdown" '
  function ns(t, unit) {
    if (unit == "ns") return t
    if (unit == "us") return t * 1e3
    if (unit == "ms") return t * 1e6
    return t * 1e9
  }
  # A time for people: three significant figures in ns, us, ms or s.
  function human(t) {
    if (t < 1e3) return sprintf("%.3g ns", t)
    if (t < 1e6) return sprintf("%.3g µs", t / 1e3)
    if (t < 1e9) return sprintf("%.3g ms", t / 1e6)
    return sprintf("%.3g s", t / 1e9)
  }
  # A ratio: two decimals below 100, none from there on.
  function fixed(r) { return r < 100 ? sprintf("%.2f", r) : sprintf("%.0f", r) }
  function power(n) {
    if (n > 0 && n == 10 ^ int(log(n) / log(10) + 0.5)) return "10^" int(log(n) / log(10) + 0.5)
    return n
  }
  $1 ~ /^"BM_/ {
    name = $1
    gsub(/"/, "", name)
    kind = "run"
    if (match(name, /_(mean|median|stddev|cv)$/)) {
      kind = substr(name, RSTART + 1)
      name = substr(name, 1, RSTART - 1)
    }
    if (kind != "run" && kind != "median") next
    if (!match(name, /_(arbitrary|gmp)\/[0-9]+$/)) next
    operation = substr(name, 4, RSTART - 4)
    rest = substr(name, RSTART + 1)
    split(rest, parts, "/")
    side = parts[1]
    size = parts[2] + 0
    key = operation SUBSEP size SUBSEP side
    # A median wins over a single run of the same name.
    if (kind == "run" && (key in time)) next
    time[key] = ns($3, $5)
    if (!(operation in seen)) { seen[operation] = 1; operations[++operation_count] = operation }
    if (!(size in size_seen)) { size_seen[size] = 1; sizes[++size_count] = size }
  }
  END {
    if (operation_count == 0) { print "micro_ratios.sh: no results" > "/dev/stderr"; exit 1 }
    for (i = 2; i <= size_count; i++)
      for (j = i; j > 1 && sizes[j - 1] > sizes[j]; j--) {
        t = sizes[j]; sizes[j] = sizes[j - 1]; sizes[j - 1] = t
      }
    if (markdown) {
      print "| operation | digits | ours | GMP | ours/GMP | exponent ours | exponent GMP | difference |"
      print "|---|---:|---:|---:|---:|---:|---:|---:|"
    } else {
      printf "%-13s %8s %14s %14s %9s %8s %8s %8s\n", "operation", "digits", "ours_ns", "gmp_ns",
        "ratio", "exp_ours", "exp_gmp", "diff"
    }
    for (o = 1; o <= operation_count; o++) {
      operation = operations[o]
      previous = 0
      for (s = 1; s <= size_count; s++) {
        size = sizes[s]
        a = operation SUBSEP size SUBSEP "arbitrary"
        g = operation SUBSEP size SUBSEP "gmp"
        if (!(a in time) || !(g in time)) continue
        ours = time[a]; gmp = time[g]
        ratio = ours / gmp
        exp_ours = exp_gmp = difference = "-"
        if (previous) {
          step = log(size / previous)
          e_ours = log(ours / time[operation SUBSEP previous SUBSEP "arbitrary"]) / step
          e_gmp = log(gmp / time[operation SUBSEP previous SUBSEP "gmp"]) / step
          exp_ours = sprintf("%.2f", e_ours)
          exp_gmp = sprintf("%.2f", e_gmp)
          difference = sprintf("%+.2f", e_ours - e_gmp)
          if (previous == 10000 && size == 100000) growth[operation] = e_ours - e_gmp
        }
        if (size == 100000) at_target[operation] = ratio
        if (markdown)
          printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", operation, power(size),
            human(ours), human(gmp), fixed(ratio), exp_ours, exp_gmp, difference
        else
          printf "%-13s %8d %14.0f %14.0f %9s %8s %8s %8s\n", operation, size, ours, gmp, fixed(ratio),
            exp_ours, exp_gmp, difference
        previous = size
      }
    }
    # The targets: ours/GMP at most 3 at 10^5 digits; the exponent from 10^4 to 10^5 digits at
    # most 0.15 above GMP (growing more slowly than GMP meets it).
    print ""
    if (markdown) {
      print "| operation | ours/GMP at 10^5 (target ≤ 3) | exponent difference 10^4→10^5 (target ≤ 0.15) |"
      print "|---|---:|---:|"
    } else {
      printf "%-13s %22s %32s\n", "operation", "ratio at 1e5 (<= 3)", "exp diff 1e4->1e5 (<= 0.15)"
    }
    met = total = 0
    for (o = 1; o <= operation_count; o++) {
      operation = operations[o]
      ratio_text = growth_text = "not run"
      if (operation in at_target) {
        # Judged as printed, so that the figure and its verdict agree.
        ok = fixed(at_target[operation]) + 0 <= 3
        ratio_text = sprintf("%s %s", fixed(at_target[operation]), ok ? "met" : "MISSED")
        met += ok; total++
      }
      if (operation in growth) {
        ok = sprintf("%.2f", growth[operation]) + 0 <= 0.15
        growth_text = sprintf("%+.2f %s", growth[operation], ok ? "met" : "MISSED")
        met += ok; total++
      }
      if (markdown) printf "| %s | %s | %s |\n", operation, ratio_text, growth_text
      else printf "%-13s %22s %32s\n", operation, ratio_text, growth_text
    }
    printf "%s%d of %d targets met\n", markdown ? "\n" : "", met, total
  }' "$results"
