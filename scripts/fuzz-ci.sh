#!/bin/sh
# The short fuzzing run of CI: every fuzz target of the fuzzing tree (default build-fuzz/)
# for SECONDS (default 30) from its seed corpus, all targets side by side. New inputs go to
# a scratch folder, never into the repository. A finding (a crash, a sanitizer report, a
# leak, a time-out, an allocation past the limit) fails the run: its report and the input,
# in base64, are printed. Usage: scripts/fuzz-ci.sh [TREE] [SECONDS]
set -eu
cd "$(dirname "$0")/.."
FUZZ_REPO=$(pwd)
. scripts/fuzz-targets.sh
tree=${1:-build-fuzz}
seconds=${2:-30}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-fuzz-ci.XXXXXX")
trap 'rm -rf "$scratch" ${FUZZ_SCRATCH:+"$FUZZ_SCRATCH"}' EXIT
trap 'exit 1' HUP INT TERM
fuzz_scratch "$scratch"

for t in $FUZZ_TARGETS; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/findings"
  # shellcheck disable=SC2046
  (set +e; cd "$scratch/$t" && "$FUZZ_REPO/$tree/fuzz/fuzz-$t" corpus $(fuzz_seeds "$t") $(fuzz_dict "$t") \
     $FUZZ_LIMITS -max_total_time="$seconds" -print_final_stats=1 \
     -artifact_prefix=findings/ >log 2>&1; echo $? >status) &
done
wait

failed=0
for t in $FUZZ_TARGETS; do
  status=$(cat "$scratch/$t/status")
  stats=$(grep -aE '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
          "$scratch/$t/log" | sed 's/^stat:://' | tr -s ' ' | tr '\n' ' ')
  if [ "$status" -eq 0 ] && [ -z "$(ls -A "$scratch/$t/findings")" ]; then
    echo "fuzz $t: clean: $stats"
    continue
  fi
  failed=$((failed + 1))
  echo "fuzz $t: FINDING (status $status)"
  # The report: what the sanitizer or libFuzzer said, without the reader's own messages.
  LC_ALL=C sed -n '/^==[0-9]*==\|^=* *ERROR\|^SUMMARY\|^INFO: libFuzzer\|^MS:\|^artifact_prefix/,$p' \
    "$scratch/$t/log" | grep -av '^stat::' | head -200
  for f in "$scratch/$t/findings"/*; do
    [ -f "$f" ] || continue
    echo "input $(basename "$f") in base64:"
    base64 "$f"
  done
done
passed=0
for t in $FUZZ_TARGETS; do passed=$((passed + 1)); done
passed=$((passed - failed))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
