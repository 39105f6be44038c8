#!/bin/sh
# Front half of the equation compiler: 10^3, 10^4 and 10^5 independent equations run
# through each statement transformer (ODEs for ostrel-rk4 and ostrel-euler, algebraic
# equations for ostrel-assign and ostrel-event) and the Runge-Kutta output through
# ostrel-sort; then chains of 10^3, 10^4 and 10^5 algebraic equations, each depending on
# the next one, given in reverse dependency order through ostrel-sort. Prints the elapsed
# time and peak memory of each run; the cost should grow about linearly with the input.
# Last, a name and a run of blanks of 10^6 and 10^7 characters in one statement each.
# Usage: bench/compiler-front.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-rk4 ostrel-euler ostrel-assign ostrel-event ostrel-sort
uuid=0f6a1c2e-2222-4a5b-8c9d-000000000002

# run LABEL PROGRAM IN OUT: runs one program and prints its time and peak memory.
run() {
  timed "$bin/$2" < "$3" > "$4"
  printf '%-40s %s\n' "$1" "$(last_time)"
}

for n in 1000 10000 100000; do
  awk -v u="$uuid" -v n=$n 'BEGIN {
    for (i = 1; i <= n; i++)
      printf "%s (eq (diff (bvar %%time) %%x%d) (plus (times %%k%d %%x%d) (sin %%time) 0.5))\n", u, i, i, i
  }' > "$work/ode.txt"
  awk -v u="$uuid" -v n=$n 'BEGIN {
    for (i = 1; i <= n; i++)
      printf "%s (eq %%y%d (plus (times %%k%d %%x%d) (sin %%time) 0.5))\n", u, i, i, i
  }' > "$work/alg.txt"
  run "ostrel-rk4 $n ODEs" ostrel-rk4 "$work/ode.txt" "$work/rk4.txt"
  run "ostrel-euler $n ODEs" ostrel-euler "$work/ode.txt" "$work/euler.txt"
  run "ostrel-assign $n equations" ostrel-assign "$work/alg.txt" "$work/assign.txt"
  run "ostrel-event $n equations" ostrel-event "$work/alg.txt" "$work/event.txt"
  run "ostrel-sort $n ODEs (rk4, x8 lines)" ostrel-sort "$work/rk4.txt" "$work/sort.txt"
  run "ostrel-sort $n ODEs (euler)" ostrel-sort "$work/euler.txt" "$work/sort.txt"
done

for n in 1000 10000 100000; do
  # %a1#0 depends on %a2#0, ..., %a<n>#0 is a constant: the last line must print first.
  awk -v u="$uuid" -v n=$n 'BEGIN {
    print 1
    for (i = 1; i < n; i++) printf "%s %%a%d#0 (plus %%a%d#0 1)\n", u, i, i + 1
    printf "%s %%a%d#0 1\n", u, n
  }' > "$work/chain.txt"
  run "ostrel-sort chain of $n, reversed" ostrel-sort "$work/chain.txt" "$work/sort.txt"
done

for n in 1000000 10000000; do
  # One statement whose variable name, and then a run of blanks, is n characters long.
  awk -v u="$uuid" -v n=$n 'BEGIN {
    s = "x"; while (length(s) < n) s = s s; s = substr(s, 1, n)
    printf "%s (eq %%y %%%s)\n", u, s
    gsub(/x/, " ", s)
    printf "%s (eq %%z (f%s1))\n", u, s
  }' > "$work/long.txt"
  run "ostrel-euler names and blanks of $n" ostrel-euler "$work/long.txt" "$work/euler.txt"
done
