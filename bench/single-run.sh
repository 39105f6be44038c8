#!/bin/sh
# Single-run benchmark: the bundled example model (examples/two-modules.phml, steps of
# 0.01 ms) simulated through ostrel-run for 10^4, 10^5 and 10^6 steps, then ostrel-evolve
# alone on the same files of that job (its layout, bytecode, flow file, filter and start
# layer). Each line prints both elapsed times and peak memories; the difference is what the
# front end, the make runs, loading and compiling cost on top of the time loop.
# Usage: bench/single-run.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-run ostrel-make ostrel-file ostrel-loadconfig \
  ostrel-taskconfig ostrel-concat ostrel-phml ostrel-nc ostrel-unit ostrel-unitoftime \
  ostrel-lands ostrel-impl ostrel-iv ostrel-extra ostrel-tsc ostrel-importdumpall \
  ostrel-sbmlall ostrel-combineall ostrel-layout ostrel-flow ostrel-assign ostrel-event \
  ostrel-rk4 ostrel-sort ostrel-tac ostrel-bcc ostrel-init ostrel-overwrite ostrel-timer \
  ostrel-spec ostrel-filter ostrel-isdh ostrel-cut ostrel-evolve
command -v protoc > /dev/null || { echo "no protoc: run scripts/install-deps.sh" >&2; exit 1; }
PATH="$bin:$PATH"
src=$PWD

# The model's span is 100 ms; the variants run for 100, 1000 and 10000 ms.
for span in 100 1000 10000; do
  job="$work/$span"
  mkdir -p "$job"
  sed "s|<simulation-time-span unit-id=\"1\">100<|<simulation-time-span unit-id=\"1\">$span<|" \
    "$src/examples/two-modules.phml" > "$job/model.phml"
  printf 'model_filename: "%s"\noutput_filename: "out.isd"\n' "$job/model.phml" |
    protoc --encode=cli.RunOption -I "$src/proto" cli.proto > "$work/request"
  printf '  steps=%-8s ostrel-run    ' "$((span * 100))"
  (cd "$job" && timed ostrel-run < "$work/request" > /dev/null)
  last_time

  # The time loop alone, with the options the job rules gave it and outputs of its own.
  mkdir "$job/e"
  (
    cd "$job"
    ostrel-concat isdh 0/first e/isd
    printf '  steps=%-8s ostrel-evolve ' "$((span * 100))"
    timed ostrel-evolve --filter filter --granularity 1 --input-data 0/start \
      --control 0/control --output-data e/output-data --output-history e/output-history \
      --status e/status --pre before-bc --post after-bc --input-timeseries tsc.bin \
      layout bc flow.txt e/isd
    last_time
    cmp -s 0/isd e/isd || echo "  (the rows of ostrel-evolve alone differ from the run's)" >&2
  )
  rm -rf "${job:?}"
done
