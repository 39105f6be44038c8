#!/bin/sh
# Job makefile benchmark: a batch task's makefile (the JOBS line, the load rules and the job
# rules, as ostrel-loadconfig and ostrel-taskconfig print them) with 10^3, 10^4 and 10^5
# jobs, read and planned by `ostrel-make -n` in the task folder. Each line prints the
# elapsed time and peak memory; both should grow about linearly with the number of jobs.
# Usage: bench/jobs-make.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-make ostrel-loadconfig ostrel-taskconfig
PATH="$bin:$PATH"

# task JOBS: a task folder with the files the batch rules leave and its makefile.
task() {
  dir="$work/$1"
  mkdir -p "$dir"
  for f in model db spec.txt; do : > "$dir/$f"; done
  echo phml > "$dir/file.txt"
  echo "rk4 100 0.01 1" > "$dir/conf.txt"
  {
    printf 'JOBS = %s\n' "$(seq -s ' ' 1 "$1")"
    ostrel-loadconfig exec < "$dir/file.txt"
    ostrel-taskconfig exec "$dir/conf.txt"
  } > "$dir/Makefile"
}

for n in 1000 10000 100000; do
  task "$n"
  printf '  jobs=%-8s ' "$n"
  timed ostrel-make -n -C "$work/$n" > /dev/null
  last_time
  rm -rf "${work:?}/$n"
done
