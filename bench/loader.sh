#!/bin/sh
# Loader benchmark: generates model documents of 10^3, 10^4 and 10^5 modules (each with a
# name, a capsulation, a port, physical quantities with math, and an edge to the next module)
# and documents of 10^3, 10^4 and 10^5 physical quantities with math in one module, loads
# each with ostrel-phml and prints the elapsed time and peak memory. The cost should grow
# about linearly with the document.
# Usage: bench/loader.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-phml

# generate MODULES PQS_PER_MODULE > document
generate() {
  awk -v n="$1" -v q="$2" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<insilico-model xmlns=\"http://www.physiome.jp/ns/insilicoml\">"
    print "<header><numerical-configuration><time-discretization unit-id=\"1\"><step>0.01</step></time-discretization></numerical-configuration></header>"
    print "<unit-set><unit unit-id=\"1\"><name>ms</name></unit></unit-set>"
    print "<module-set>"
    for (i = 0; i < n; i++) {
      id = sprintf("00000000-0000-4000-8000-%012d", i)
      printf "<module module-id=\"%s\" type=\"functional-unit\"><property><name>m%d</name>", id, i
      if (i > 0) printf "<capsulation><capsulated-by module-id=\"00000000-0000-4000-8000-%012d\"/></capsulation>", int((i - 1) / 10)
      print "</property>"
      print "<port port-id=\"1\" direction=\"out\" ref-physical-quantity-id=\"1\"/><port port-id=\"2\" direction=\"in\" ref-physical-quantity-id=\"2\"/>"
      for (j = 1; j <= q; j++) {
        printf "<physical-quantity physical-quantity-id=\"%d\" type=\"state\"><name>x%d</name>", j, j
        print "<value-type-set><value-type unit-id=\"1\"/></value-type-set>"
        print "<initial-value><definition type=\"ae\" format=\"mathml\"><math><cn>1</cn></math></definition></initial-value>"
        printf "<implementation><definition type=\"ode\" format=\"mathml\"><math><apply><eq/><apply><diff/><bvar><ci>time</ci></bvar><ci>x%d</ci></apply>", j
        printf "<apply><times/><apply><minus/><cn>0.1</cn></apply><ci>x%d</ci></apply></apply></math></definition></implementation>", j
        print "</physical-quantity>"
      }
      print "</module>"
    }
    print "</module-set><edge-set>"
    for (i = 1; i < n; i++) {
      printf "<edge type=\"functional\"><tail module-id=\"00000000-0000-4000-8000-%012d\" port-id=\"1\"/>", i - 1
      printf "<head module-id=\"00000000-0000-4000-8000-%012d\" port-id=\"2\"/></edge>\n", i
    }
    print "</edge-set></insilico-model>"
  }'
}

# load NAME MODULES PQS_PER_MODULE
load() {
  dir="$work/$1"
  mkdir -p "$dir"
  generate "$2" "$3" > "$dir/model.phml"
  input_db "$dir" modeldb "$dir/model.phml"
  size=$(wc -c < "$dir/model.phml")
  printf '%-28s %10d bytes  ' "$1" "$size"
  timed "$bin/ostrel-phml" "$dir/modeldb"
  last_time
  rm -rf "$dir"
}

load "modules=1000" 1000 1
load "modules=10000" 10000 1
load "modules=100000" 100000 1
load "pqs=1000 (one module)" 1 1000
load "pqs=10000 (one module)" 1 10000
load "pqs=100000 (one module)" 1 100000
