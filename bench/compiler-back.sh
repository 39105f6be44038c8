#!/bin/sh
# Benchmark of the equation compiler's chain: statement text -> ostrel-euler or ostrel-rk4
# -> ostrel-sort -> ostrel-tac -> ostrel-bcc, at 10^3, 10^4 and 10^5 statements. Prints
# the time and peak memory of each program and the size of what it wrote.
# Usage: bench/compiler-back.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-euler ostrel-rk4 ostrel-sort ostrel-tac ostrel-bcc

# Statements of ten modules, cycling through an ODE, an algebraic equation that reads it,
# a conditional, a delay and a time-series lookup.
generate() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      m = int(i / (n / 10 > 0 ? n / 10 : 1)) % 10;
      u = sprintf("%08x-0000-4000-8000-%012x", m + 1, m + 1);
      k = int(i / 5);
      if (i % 5 == 0) printf "%s (eq (diff (bvar %%time) %%x%d) (minus (times %%k %%x%d)))\n", u, k, k;
      else if (i % 5 == 1) printf "%s (eq %%y%d (plus %%x%d (power %%x%d 2) 1.5))\n", u, k, k, k;
      else if (i % 5 == 2) printf "%s (case-set (case (condition (lt %%y%d 0)) (eq %%z%d 1)) (case (eq %%z%d (exp %%y%d))))\n", u, k, k, k, k;
      else if (i % 5 == 3) printf "%s (eq %%w%d ($Delay %%z%d 0.5))\n", u, k, k;
      else printf "%s (eq %%s%d (times %%w%d ($At 0 %d %%time)))\n", u, k, k, k % 7 + 1;
    }
  }'
}

# measure LABEL PROGRAM IN OUT
measure() {
  timed "$bin/$2" < "$3" > "$4"
  printf '  %-12s %s  (%s bytes out)\n' "$2" "$(last_time)" "$(wc -c < "$4")"
}

for n in 1000 10000 100000; do
  generate "$n" > "$work/stmt.txt"
  for front in ostrel-euler ostrel-rk4; do
    echo "$n statements ($(wc -c < "$work/stmt.txt") bytes), $front:"
    measure "$n" "$front" "$work/stmt.txt" "$work/assign.txt"
    measure "$n" ostrel-sort "$work/assign.txt" "$work/sort.txt"
    measure "$n" ostrel-tac "$work/sort.txt" "$work/tac.txt"
    measure "$n" ostrel-bcc "$work/tac.txt" "$work/bc"
  done
done
