#!/bin/sh
# Builds the tool chain and simulates a bundled example model end to end, as a client does:
# a run request for examples/two-modules.phml (a stimulus driving a leaky membrane, 100 ms in
# steps of 0.01 ms) is written in protobuf text form, encoded with protoc and handed to
# ostrel-run in a fresh job folder build/demo/. The result's rows are printed as CSV and
# plotted into build/demo/result.png.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the programs a job runs: the test executables are left for scripts/test.sh.
cmake --build build -j "$(nproc)" --target programs

src=$PWD
PATH="$src/build/bin:$PATH"
job="$src/build/demo"
rm -rf "$job"
mkdir -p "$job"
cd "$job"

# The request: the model, the copy of the result file, and a result row every 100 steps.
printf 'model_filename: "%s"\noutput_filename: "result.isd"\ngranularity: 100\n' \
    "$src/examples/two-modules.phml" |
  protoc --encode=cli.RunOption -I "$src/proto" "$src/proto/cli.proto" > request.bin
if ! ostrel-run < request.bin > make.log 2>&1; then
  cat make.log >&2
  echo "the run failed; the job folder is $job" >&2
  exit 1
fi

echo "simulated $src/examples/two-modules.phml in $job"
echo "result file: $job/result.isd ($(isdcount result.isd | cut -d' ' -f2) rows)"
echo
isdcsv result.isd | tr -d '\r'
isdgraph --gnuplot "$(command -v gnuplot)" --isdtrim isdtrim --isdcsv isdcsv -o result.png result.isd
echo
echo "plot: $job/result.png"
