#!/bin/sh
# Builds the tool chain and runs as much of the pipeline as exists on a bundled example model.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "built: $(ls build/bin | tr '\n' ' ')"
