#!/usr/bin/env bash
# Where a whole run of the program spends its time on copies and allocation: perf samples of the
# program at one length, each charged by its leaf function to copies (memcpy, memmove), zero fills
# (memset), allocation (malloc, free, new, delete and the allocator's own helpers) or the rest, and
# by the first function of the number class's layers on its call chain to the layer that asked for
# it: the magnitude core (magnitude::, the bridge between limbs and words), the word layer
# (words::) or the class and the driver. It prints one markdown table of percentages of all the
# program's samples, and, as its last row, the core's own code (magnitude:: as the leaf).
#
# Call chains are unwound from DWARF (--call-graph dwarf), since the C library's copy and
# allocation routines keep no frame pointer and a frame-pointer chain would skip their callers.
# The program is run RUNS times in one recording, so that a short run gives enough samples. perf
# must be able to sample (as root, or with kernel.perf_event_paranoid <= 1).
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/copy_shares.sh [-l LENGTH] [-r RUNS] [-F HZ] [-n NO] [-b PROGRAM] [-s]
  -l LENGTH   the length of each run (default 1000)
  -r RUNS     runs in the one recording (default 100)
  -F HZ       the sampling frequency (default 4000)
  -n NO       the integer whose root is computed (default 2)
  -b PROGRAM  the program to profile (default build/bench-profile/driver/sqrt_digits, built first
              by this script: Release with -g -fno-omit-frame-pointer)
  -s          skip that build
EOF
}

length=1000
runs=100
frequency=4000
no=2
program=""
build=1
while getopts "l:r:F:n:b:sh" option; do
  case "$option" in
    l) length="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    F) frequency="$OPTARG" ;;
    n) no="$OPTARG" ;;
    b) program="$OPTARG" build=0 ;;
    s) build=0 ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v perf > /dev/null || { echo "copy_shares.sh: perf is missing (linux-perf)" >&2; exit 1; }
if [[ -z "$program" ]]; then
  program="build/bench-profile/driver/sqrt_digits"
  if ((build)); then
    cmake -S . -B build/bench-profile -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS="-g -fno-omit-frame-pointer" -DSQRT_DIGITS_BUILD_TESTS=OFF > /dev/null
    cmake --build build/bench-profile -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target sqrt_digits \
      > /dev/null
  fi
fi
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%s\n%s\n' "$no" "$length" > "$work/dialogue"

perf record -q -F "$frequency" --call-graph dwarf,8192 -o "$work/perf.data" -- \
  bash -c 'for ((i = 0; i < $1; i++)); do "$2" < "$3" > /dev/null; done' _ \
  "$runs" "$program" "$work/dialogue" 2> "$work/record.log" ||
  { cat "$work/record.log" >&2; exit 1; }

echo "length $length, $runs runs of $(basename "$program") in one recording at $frequency Hz"
echo
perf script -i "$work/perf.data" --comm "$(basename "$program")" -F period,ip,sym --no-inline \
  2> /dev/null | awk '
  function kind(symbol) {
    if (symbol ~ /mem(move|cpy)/) return "copy"
    if (symbol ~ /memset/) return "zero"
    if (symbol ~ /^(malloc|free|cfree|realloc|_int_malloc|_int_free|_int_realloc|unlink_chunk|malloc_consolidate|sysmalloc|tcache|operator new|operator delete|__libc_malloc|__libc_free)/)
      return "alloc"
    return "rest"
  }
  function layer(symbol) {
    if (symbol ~ /^magnitude::/) return "core"
    if (symbol ~ /^words::/) return "words"
    if (symbol ~ /^(arbitrary|console|run_sqrt_digits|main$)/) return "class"
    return ""
  }
  # One sample per paragraph: its period, then its frames from the leaf, "address symbol".
  BEGIN { RS = ""; FS = "\n" }
  {
    period = $1 + 0
    leaf = ""; owner = "other"
    for (i = 2; i <= NF; ++i) {
      line = $i
      sub(/^[ \t]*[0-9a-f]+ /, "", line)
      if (i == 2) leaf = line
      l = layer(line)
      if (l != "") { owner = l; break }
    }
    k = kind(leaf)
    total += period
    share[k, owner] += period
    if (k != "rest" || leaf ~ /^magnitude::/) kinds[k] += period
    if (k == "rest" && leaf ~ /^magnitude::/) own += period
  }
  function pct(x) { return total > 0 ? sprintf("%.1f %%", 100 * x / total) : "-" }
  END {
    split("copy zero alloc", order, " ")
    name["copy"] = "memcpy, memmove"
    name["zero"] = "memset"
    name["alloc"] = "malloc, free, new, delete"
    print "| leaf | asked by the core | by the word layer | by the class, driver | not unwound | all |"
    print "|---|---:|---:|---:|---:|---:|"
    for (j = 1; j <= 3; ++j) {
      k = order[j]
      all = share[k, "core"] + share[k, "words"] + share[k, "class"] + share[k, "other"]
      sum += all
      printf "| %s | %s | %s | %s | %s | %s |\n", name[k], pct(share[k, "core"]),
        pct(share[k, "words"]), pct(share[k, "class"]), pct(share[k, "other"]), pct(all)
    }
    printf "| the three together | %s | %s | %s | %s | %s |\n",
      pct(share["copy", "core"] + share["zero", "core"] + share["alloc", "core"]),
      pct(share["copy", "words"] + share["zero", "words"] + share["alloc", "words"]),
      pct(share["copy", "class"] + share["zero", "class"] + share["alloc", "class"]),
      pct(share["copy", "other"] + share["zero", "other"] + share["alloc", "other"]), pct(sum)
    printf "| the core'"'"'s own code (magnitude::) | %s | | | | %s |\n", pct(own), pct(own)
    printf "\n%d samples\n", NR
  }'
