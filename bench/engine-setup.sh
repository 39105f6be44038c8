#!/bin/sh
# Benchmark of the engine's set-up (layout, bytecode loading, name resolution, execution
# order, flows, constants) at 10^3, 10^4 and 10^5 execution units: once with units that
# read only the previous state, once with a chain of sectors in which each sector's
# algebraic output feeds the next sector's input through a flow, which the pass algorithm
# orders in one pass per link. Prints each step's time and the run's peak memory; then the
# chain's ordering by the pass algorithm beside the one used, and a bytecode header that
# claims 2^31 - 1 sections. The set-up should grow about linearly with the units.
# Usage: bench/engine-setup.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/tests" processor-bench

for mode in plain chain; do
  for n in 1000 10000 100000; do
    echo "$n units, $mode:"
    timed "$bin/processor-bench" "$work" "$n" "$mode"
    echo "    whole run: $(last_time)"
  done
done
for n in 1000 3000 10000; do
  echo "chain of $n units, ordering only:"
  timed "$bin/processor-bench" "$work" "$n" passes
  echo "    whole run: $(last_time)"
done
echo "header of 2147483647 sections:"
timed "$bin/processor-bench" "$work" 0 header 2> /dev/null
echo "    whole run: $(last_time)"
