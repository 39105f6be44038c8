#!/bin/sh
# Long fuzzing runs: each named target (default: all) for SECONDS in JOBS parallel fuzzing
# processes (libFuzzer's fork mode, which goes on past findings), all targets side by side,
# from a corpus kept in a folder outside the repository that grows from run to run. Before a
# run the repository's seeds are merged into it, after a run it is merged down to the inputs
# that add coverage; every finding is minimised. Prints one summary line per target
# (executions per second, coverage, corpus, findings) and keeps it in OUT/summary.txt.
#
# Usage: scripts/fuzz-long.sh [-t SECONDS] [-j JOBS] [-b TREE] [-o OUT] [TARGET...]
#   -t  time per target (default 3600)      -j  parallel processes per target (default 1)
#   -b  the fuzzing tree (default build-fuzz, see scripts/fuzz-build.sh)
#   -o  the folder of corpora and findings (default ${TMPDIR:-/tmp}/ostrel-fuzz), which must
#       lie outside the repository: OUT/TARGET/corpus, OUT/TARGET/findings (crash-*,
#       leak-*, timeout-*, oom-*, and the distinct minimised-* forms of up to FUZZ_MINIMISE
#       of them, 20 by default) and OUT/TARGET/log.
set -eu
cd "$(dirname "$0")/.."
FUZZ_REPO=$(pwd)
. scripts/fuzz-targets.sh
seconds=3600
jobs=1
tree=build-fuzz
out=${TMPDIR:-/tmp}/ostrel-fuzz
while getopts t:j:b:o: option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) tree=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '/^# Usage/,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 1 ;;
  esac
done
shift $((OPTIND - 1))
targets=${*:-$FUZZ_TARGETS}
mkdir -p "$out"
out=$(cd "$out" && pwd)
case "$out/" in
  "$FUZZ_REPO"/*) echo "fuzz-long: the corpus folder must lie outside the repository: $out" >&2
                  exit 1 ;;
esac
case "$tree" in /*) ;; *) tree="$FUZZ_REPO/$tree" ;; esac

run_target() {
  t=$1
  work="$out/$t"
  fuzzer="$tree/fuzz/fuzz-$t"
  mkdir -p "$work/corpus" "$work/findings"
  cd "$work"
  # The target's scratch files, removed at the end with what a process stopped by a finding
  # left behind.
  trap 'rm -rf ${FUZZ_SCRATCH:+"$FUZZ_SCRATCH"}' EXIT
  trap 'exit 1' HUP INT TERM
  fuzz_scratch "$work"
  # Seeds in, then the fork-mode run that keeps going past findings.
  # shellcheck disable=SC2046
  "$fuzzer" -merge=1 corpus $(fuzz_seeds "$t") $FUZZ_LIMITS >merge-in.log 2>&1 || true
  # shellcheck disable=SC2046
  "$fuzzer" corpus $(fuzz_dict "$t") $FUZZ_LIMITS -max_total_time="$seconds" -fork="$jobs" \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -print_final_stats=1 \
    -artifact_prefix=findings/ >log 2>&1 || true
  # The corpus merged down to the inputs that add coverage.
  rm -rf corpus.merged && mkdir corpus.merged
  if "$fuzzer" -merge=1 corpus.merged corpus $FUZZ_LIMITS >merge-out.log 2>&1; then
    rm -rf corpus && mv corpus.merged corpus
  else
    rm -rf corpus.merged
  fi
  # Each finding minimised (at most FUZZ_MINIMISE of them a run, 30 seconds each), the same
  # minimised input kept once.
  left=${FUZZ_MINIMISE:-20}
  for f in findings/crash-* findings/leak-* findings/timeout-* findings/oom-*; do
    [ -f "$f" ] && [ "$left" -gt 0 ] || continue
    m="findings/minimised-$(basename "$f")"
    [ -f "$m" ] && continue
    left=$((left - 1))
    "$fuzzer" -minimize_crash=1 -max_total_time=30 $FUZZ_LIMITS -exact_artifact_path="$m" "$f" \
      >>minimise.log 2>&1 || true
    [ -f "$m" ] || cp "$f" "$m"
    for other in findings/minimised-*; do
      if [ "$other" != "$m" ] && cmp -s "$other" "$m"; then
        rm -f "$m"
        : >"$m.same-as-$(basename "$other")"
        break
      fi
    done
  done
}

for t in $targets; do
  [ -x "$tree/fuzz/fuzz-$t" ] || { echo "fuzz-long: no target $tree/fuzz/fuzz-$t" >&2; exit 1; }
  (run_target "$t") &
done
wait

: >"$out/summary.txt"
for t in $targets; do
  work="$out/$t"
  # Fork mode's progress lines: "#N: cov: C ft: F corp: K exec/s: E oom/timeout/crash: ...".
  last=$(grep -a '^#[0-9]*: cov:' "$work/log" | tail -1)
  execs=$(echo "$last" | sed -n 's/.* exec\/s:\{0,1\} \([0-9]*\).*/\1/p')
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  corp=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work/findings" -type f ! -name 'minimised-*' | wc -l)
  printf '%-6s %ss x%s  exec/s %s  cov %s  ft %s  corpus %s  findings %s\n' "$t" "$seconds" \
    "$jobs" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp" "$findings" | tee -a "$out/summary.txt"
  find "$work/findings" -type f -name 'minimised-*' ! -name '*.same-as-*' | sort |
    sed 's/^/    /' | tee -a "$out/summary.txt"
done
