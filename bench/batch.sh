#!/bin/sh
# Batch benchmark: a task of 10, 10^2 and 10^3 jobs (one parameter whose value list has that
# many values, one target). For each size it prints the elapsed time and peak memory of
# ostrel-enum (the combinations and the JOBS line) and ostrel-form, the time per job and the
# peak memory of the jobs' ostrel-generate claims, and the claim time against the job index,
# which grows with the index because each claim looks for the first pending row. When the
# front end and the engine are built, a whole batch of the same size through ostrel-exec is
# timed too (the decay model of tests/batch), as time per job.
# Usage: bench/batch.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-enum ostrel-form ostrel-generate
PATH="$bin:$PATH"

# ms: the current time in milliseconds.
ms() {
  date +%s%3N
}

# task DIR N: a task database DIR/db as ostrel-phsp leaves it, with a parameter of N values.
task() {
  mkdir -p "$1"
  values=$(seq -s , 1 "$2")
  sqlite3 "$1/db" "CREATE TABLE model (format TEXT); INSERT INTO model VALUES ('phml');
    CREATE TABLE phsp_parameters (name TEXT, range TEXT);
    INSERT INTO phsp_parameters VALUES ('p', '$values');
    CREATE TABLE phsp_targets (uuid TEXT, id TEXT, math TEXT);
    INSERT INTO phsp_targets VALUES ('11111111-2222-4333-8444-555555555552', '2', ' %p');"
}

# batch DIR N: a job folder for ostrel-exec with the decay model and N parameter values.
batch() {
  mkdir -p "$1"
  cp tests/batch/decay.phml "$1/"
  cat > "$1/sedml.xml" <<SEDML
<sedML xmlns="http://sed-ml.org/" level="1" version="1">
<listOfSimulations><uniformTimeCourse id="s" initialTime="0" outputStartTime="0"
 outputEndTime="1" numberOfPoints="4"><algorithm kisaoID="KISAO:0000032"/></uniformTimeCourse>
</listOfSimulations>
<listOfModels><model id="m" language="phml" source="decay.phml"/></listOfModels>
<listOfTasks><task id="t" modelReference="m" simulationReference="s"/></listOfTasks>
</sedML>
SEDML
  cat > "$1/phsp.xml" <<PHSP
<phsp><model format="phml" iref="decay.phml"><parameter-set><parameter name="p">
<range type="interval" lower="0.01" upper="$(awk -v n="$2" 'BEGIN { print n / 100 }')" step="0.01"/>
</parameter></parameter-set><target-set><target module-id="11111111-2222-4333-8444-555555555552"
 physical-quantity-id="2"><value><math xmlns="http://www.w3.org/1998/Math/MathML"><ci>p</ci>
</math></value></target></target-set></model></phsp>
PHSP
}

whole=1
for p in ostrel-exec ostrel-init ostrel-evolve ostrel-isdh ostrel-cut ostrel-timer; do
  [ -x "$bin/$p" ] || whole=0
done

for n in 10 100 1000; do
  dir="$work/$n"
  task "$dir" "$n"
  echo "jobs=$n"
  printf '  ostrel-enum      '
  timed ostrel-enum "$dir/db" > "$dir/Makefile"
  last_time
  printf '  ostrel-form      '
  timed ostrel-form "$dir/db" > "$dir/form.txt"
  last_time
  start=$(ms)
  j=0
  peak=0
  while [ "$j" -lt "$n" ]; do
    j=$((j + 1))
    before=$(ms)
    timed ostrel-generate "$dir/db" > "$dir/generated-equation.txt"
    after=$(ms)
    kib=$(sed 's/.* s \([0-9]*\) KiB/\1/' "$work/time")
    [ "$kib" -gt "$peak" ] && peak=$kib
    case $j in
      1 | "$((n / 2))" | "$n") echo "  claim of job $j: $((after - before)) ms" ;;
    esac
  done
  total=$(($(ms) - start))
  echo "  ostrel-generate  $(awk -v t="$total" -v n="$n" 'BEGIN { printf "%.2f", t / n }') ms per job, peak $peak KiB"
  if [ "$whole" -eq 1 ]; then
    batch "$work/exec-$n" "$n"
    printf 'sedml.xml\000phsp.xml\000' > "$work/exec-$n/request"
    start=$(ms)
    (cd "$work/exec-$n" && timed ostrel-exec < request > /dev/null)
    echo "  whole batch      $(awk -v t="$(($(ms) - start))" -v n="$n" 'BEGIN { printf "%.1f", t / n }') ms per job, $(last_time)"
  fi
  rm -rf "${dir:?}" "$work/exec-$n"
done
