#!/bin/sh
# Model preparation benchmark: loads generated models of 10^3, 10^4 and 10^5 physical
# quantities (states with an initial value, an ODE and an extra implementation, and one
# time-series reference per module) and times the preparation programs on each: the three
# definition extractors, ostrel-tsc (one ISDF file of 10^4 columns), ostrel-unit (as many
# units as modules) and ostrel-concat (copying the model database). Each line prints the
# elapsed time and peak memory; the cost should grow about linearly with the model. Last,
# ostrel-unit alone on 10^5 and 2*10^5 units of two elements each: doubling the units
# should about double the time.
# Usage: bench/prep.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-phml ostrel-impl ostrel-iv ostrel-extra ostrel-tsc \
  ostrel-unit ostrel-concat
PATH="$bin:$PATH"

# An ISDF file with COLUMNS column descriptions c0, c1, ... and no steps.
python3 - "$work/input.isd" 10000 <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
descs = b''.join(struct.pack('<I', len(t)) + t for t in (b'c%d' % i for i in range(n)))
header = b'ISDF' + bytes([1, 1, 0, 0]) + b'2026-01-01T00:00:00Z' + struct.pack('<IIII', n, 0, len(descs), 0)
open(path, 'wb').write(header + descs)
PY

# generate MODULES PQS_PER_MODULE > document
generate() {
  awk -v n="$1" -v q="$2" -v isd="$work/input.isd" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<insilico-model xmlns=\"http://www.physiome.jp/ns/phml\">"
    print "<unit-set>"
    for (i = 1; i <= n; i++) printf "<unit unit-id=\"%d\"><name>u%d</name><element unit-id=\"%d\" prefix=\"milli\" exponent=\"2\"/></unit>\n", i, i, (i % n) + 1
    print "</unit-set><module-set>"
    for (i = 0; i < n; i++) {
      printf "<module module-id=\"00000000-0000-4000-8000-%012d\" type=\"functional-unit\"><property><name>m%d</name></property>", i, i
      printf "<timeseries timeseries-id=\"1\" format=\"isd\" iref=\"%s\"/>\n", isd
      printf "<physical-quantity physical-quantity-id=\"%d\" type=\"timeseries\"><name>t</name>", q + 1
      print "<value-type-set><value-type unit-id=\"1\"/></value-type-set>"
      printf "<implementation><definition type=\"assign\" format=\"reference\"><reference timeseries-id=\"1\" element-id=\"c%d\"/></definition></implementation></physical-quantity>\n", i % 10000
      for (j = 1; j <= q; j++) {
        printf "<physical-quantity physical-quantity-id=\"%d\" type=\"state\"><name>x%d</name>", j, j
        print "<value-type-set><value-type unit-id=\"1\"/></value-type-set>"
        printf "<initial-value><definition type=\"ae\" format=\"mathml\"><math><apply><eq/><ci>x%d</ci><cn>1</cn></apply></math></definition></initial-value>", j
        printf "<implementation><definition type=\"ode\" format=\"mathml\"><math><apply><eq/><apply><diff/><bvar><ci>time</ci></bvar><ci>x%d</ci></apply>", j
        printf "<apply><times/><apply><minus/><cn>0.1</cn></apply><ci>x%d</ci></apply></apply></math></definition>", j
        printf "<extra-implementation order=\"after\"><definition type=\"ae\" format=\"mathml\"><math><apply><eq/><ci>x%d</ci><cn>0</cn></apply></math></definition></extra-implementation>", j
        print "</implementation></physical-quantity>"
      }
      print "</module>"
    }
    print "</module-set></insilico-model>"
  }'
}

step() {
  label=$1
  shift
  printf '  %-22s ' "$label"
  timed "$@" > /dev/null
  last_time
}

# run NAME MODULES PQS_PER_MODULE
run() {
  dir="$work/$1"
  mkdir -p "$dir"
  generate "$2" "$3" > "$dir/model.phml"
  input_db "$dir" model "$dir/model.phml"
  echo "$1: $(wc -c < "$dir/model.phml") bytes"
  (cd "$dir" && ostrel-concat model modeldb && ostrel-phml modeldb)
  step "ostrel-impl" ostrel-impl "$dir/model"
  step "ostrel-iv" ostrel-iv "$dir/model"
  step "ostrel-extra" ostrel-extra "$dir/model"
  step "ostrel-tsc" ostrel-tsc "$dir/modeldb" "$dir/tsc.bin"
  step "ostrel-unit" ostrel-unit "$dir/modeldb"
  step "ostrel-concat modeldb" ostrel-concat "$dir/modeldb" "$dir/copy"
  rm -rf "$dir"
}

run "pqs=1000 (100 modules)" 100 10
run "pqs=10000 (1000 modules)" 1000 10
run "pqs=100000 (10000 modules)" 10000 10

# units UNITS: ostrel-unit on a model of UNITS units with two elements each.
units() {
  dir="$work/units-$1"
  mkdir -p "$dir"
  awk -v n="$1" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<insilico-model xmlns=\"http://www.physiome.jp/ns/phml\"><unit-set>"
    for (i = 1; i <= n; i++) printf "<unit unit-id=\"%d\"><name>u%d</name><element unit-id=\"%d\" prefix=\"milli\" exponent=\"2\"/><element unit-id=\"%d\" exponent=\"-1\"/></unit>\n", i, i, (i % n) + 1, ((i + 1) % n) + 1
    print "</unit-set><module-set/></insilico-model>"
  }' > "$dir/model.phml"
  input_db "$dir" modeldb "$dir/model.phml"
  (cd "$dir" && ostrel-phml modeldb)
  step "ostrel-unit $1 units" ostrel-unit "$dir/modeldb"
  rm -rf "$dir"
}

echo "units:"
units 100000
units 200000
