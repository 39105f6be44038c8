#!/bin/sh
# Installs what is missing, builds the tool chain three times and tests each: a normal build in
# build/ and an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/, every test
# of both through CTest, and the fuzzing tree in build-fuzz/, whose every fuzz target runs for
# 30 seconds from its seed corpus (scripts/fuzz-ci.sh; a finding fails the run).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/fuzz-build.sh build-fuzz "$jobs"
scripts/fuzz-ci.sh build-fuzz 30

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
