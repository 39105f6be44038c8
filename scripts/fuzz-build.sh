#!/bin/sh
# Configures and builds the fuzzing tree: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/ (or the folder given), and builds every fuzz
# target into <folder>/fuzz/fuzz-<target>. Usage: scripts/fuzz-build.sh [FOLDER] [JOBS]
set -eu
cd "$(dirname "$0")/.."
tree=${1:-build-fuzz}
jobs=${2:-$(nproc)}
scripts/install-deps.sh
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$tree" -j "$jobs" --target fuzz
