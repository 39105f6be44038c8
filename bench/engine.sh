#!/bin/sh
# Engine benchmark: the time loop of ostrel-evolve against a native translation of the same
# three-address code. The model is one module with an ODE (x), an algebraic variable (y)
# and static parameters in N sectors, alone or with a flow from each sector's y to the
# next one's input u (a ring), compiled by the real chain (ostrel-euler or ostrel-rk4,
# ostrel-sort, ostrel-tac, ostrel-bcc); Euler and RK4 at about 10^3 slots for 10^5 steps,
# 10^4 for 10^4 and 10^5 for 10^3. ostrel-evolve runs with the job rules' options (a filter
# of seven columns, about 100 rows, data in and out, history out, control, status, empty
# pre- and post-step bytecode and time-series list); bench/engine-bench-gen translates
# tac.txt into C++ (registers as locals, the engine's addresses and order), compiled with
# the build's compiler and flags and -ffp-contract=off, as the engine is.
#
# Each side runs the full step count and one step, RUNS times each: the loop time is the
# difference of the medians, the one-step run's median is reported as set-up. The rows and
# the final layer of both sides must be byte-identical, or the configuration fails. The
# last column is the ratio of the loop times, engine / native.
# Usage: bench/engine.sh [BUILD_DIR] [RUNS]   (default: build, 5)
set -eu
. "$(dirname "$0")/common.sh"
build=${1:-build}
runs=${2:-5}
bench_init "$build/bin" ostrel-euler ostrel-rk4 ostrel-sort ostrel-tac ostrel-bcc ostrel-evolve
gen="$bin/../bench/engine-bench-gen"
if [ ! -x "$gen" ]; then
  echo "no $gen: build first (cmake --build $build --target engine-bench-gen)" >&2
  exit 1
fi
PATH="$bin:$PATH"

# The compiler and release flags of the build.
cache="$bin/../CMakeCache.txt"
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
cxx=$(setting CMAKE_CXX_COMPILER)
type=$(setting CMAKE_BUILD_TYPE)
type_upper=$(echo "$type" | tr '[:lower:]' '[:upper:]')
flags="$(setting CMAKE_CXX_FLAGS) $(setting "CMAKE_CXX_FLAGS_$type_upper") -std=c++17 -ffp-contract=off"
if [ "$(setting OSTREL_SANITIZE)" = ON ]; then
  echo "warning: $build is a sanitizer build; its times say little" >&2
fi
echo "cpu:      $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "compiler: $("$cxx" --version | head -n 1)"
echo "flags:    $type:$flags"
echo "runs:     $runs (medians)"

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure NAME CMD...: runs CMD RUNS times, keeps the median elapsed seconds in NAME_s, the
# median CPU seconds in NAME_cpu and the largest peak memory (KiB) in NAME_kib.
measure() {
  name=$1
  shift
  : > "$work/elapsed"
  : > "$work/cpu"
  : > "$work/peak"
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@"
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))" >> "$work/elapsed"
    read -r user system peak < "$work/time"
    echo "$user $system" | awk '{ print $1 + $2 }' >> "$work/cpu"
    echo "$peak" >> "$work/peak"
    i=$((i + 1))
  done
  eval "${name}_s=$(median "$work/elapsed" | awk '{ printf "%.3f", $1 / 1e6 }')"
  eval "${name}_cpu=$(median "$work/cpu")"
  eval "${name}_kib=$(sort -n "$work/peak" | tail -n 1)"
}

printf '\n%-6s %-6s %7s %7s | %9s %9s %9s %9s | %9s %9s %9s %9s | %6s\n' \
  method flows slots steps "eng.loop" "eng.setup" "eng.cpu" "eng.KiB" \
  "nat.loop" "nat.setup" "nat.cpu" "nat.KiB" ratio
failed=0
for method in euler rk4; do
  for flows in 0 1; do
    for config in 1000:100000 10000:10000 100000:1000; do
      slots=${config%:*}
      steps=${config#*:}
      dir="$work/$method-$flows-$slots"
      mkdir -p "$dir"
      "$gen" model "$dir" $((slots / 5)) "$flows" "$steps"
      (
        cd "$dir"
        "ostrel-$method" < statement.txt > main.txt
        ostrel-sort < main.txt > sort.txt
        ostrel-tac < sort.txt > tac.txt
        ostrel-bcc < tac.txt > bc
        printf '1\n' | ostrel-bcc > pre
        cp pre post
        : > tsc.bin
        printf '0\n' > control
        "$gen" native . > native.cc
        # shellcheck disable=SC2086
        "$cxx" $flags -o native native.cc
      )
      granularity=$((steps / 100))
      cd "$dir"
      # The engine as the job rules run it, on the start layer given.
      cat > engine <<EOF
#!/bin/sh
: > e-isd
exec ostrel-evolve --filter filter --granularity $granularity --input-data "\$1" \\
  --control control --output-data e-out --output-history e-history --status e-status \\
  --pre pre --post post --input-timeseries tsc.bin layout bc flow.txt e-isd
EOF
      chmod +x engine
      measure eng1 ./engine start-1
      measure eng ./engine start
      measure nat1 ./native start-1 n-isd n-out "$granularity"
      measure nat ./native start n-isd n-out "$granularity"
      cd - > /dev/null
      same=yes
      cmp -s "$dir/e-isd" "$dir/n-isd" || same=no
      cmp -s "$dir/e-out" "$dir/n-out" || same=no
      eng_loop=$(echo "$eng_s $eng1_s" | awk '{ printf "%.3f", $1 - $2 }')
      nat_loop=$(echo "$nat_s $nat1_s" | awk '{ printf "%.3f", $1 - $2 }')
      ratio=$(echo "$eng_loop $nat_loop" | awk '{ if ($2 > 0) printf "%.2f", $1 / $2; else print "-" }')
      if [ "$same" = no ]; then
        ratio="FAILED (outputs differ)"
        failed=1
      fi
      printf '%-6s %-6s %7s %7s | %9s %9s %9s %9s | %9s %9s %9s %9s | %s\n' \
        "$method" "$([ "$flows" = 1 ] && echo ring || echo none)" "$((slots / 5 * 5 + 4))" \
        "$steps" "$eng_loop" "$eng1_s" "$eng_cpu" "$eng_kib" \
        "$nat_loop" "$nat1_s" "$nat_cpu" "$nat_kib" "$ratio"
      rm -rf "$dir"
    done
  done
done
exit "$failed"
