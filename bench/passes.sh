#!/bin/sh
# Benchmark of the passes after the document walk (template expansion, edge instantiation,
# port connections, target values): generates models of T templates, each a capsule holding
# a chain of E functional units joined by E edges (the first fed through the capsule's port
# from one source module), with I instances per template that each set a target value on
# the first module of the chain, loads each with ostrel-phml and prints the elapsed time and peak memory. Two families of sizes:
# templates x 10 instances x 10 edges, and many instances of one template. The cost should
# grow about linearly with the number of scopes.
# Usage: bench/passes.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-phml

# generate TEMPLATES INSTANCES EDGES > document
generate() {
  awk -v nt="$1" -v ni="$2" -v ne="$3" '
  function id(kind, n) { return sprintf("%08x-0000-4000-8000-%012d", kind, n) }
  function pq(n, ref) {
    printf "<physical-quantity physical-quantity-id=\"%d\" type=\"variable-parameter\"><name>q%d</name>", n, n
    print "<value-type-set><value-type unit-id=\"1\"/></value-type-set>"
    if (ref) printf "<implementation><definition type=\"assign\" format=\"reference\"><reference port-id=\"%d\"/></definition></implementation>\n", ref
    else print "<implementation><definition type=\"ae\" format=\"mathml\"><math><apply><eq/><ci>q</ci><cn>1</cn></apply></math></definition></implementation>"
    print "</physical-quantity>"
  }
  BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<insilico-model xmlns=\"http://www.physiome.jp/ns/insilicoml\">"
    print "<unit-set><unit unit-id=\"1\"><name>ms</name></unit></unit-set>"
    print "<module-set>"
    printf "<module module-id=\"%s\" type=\"functional-unit\"><property><name>source</name></property>\n", id(1, 0)
    print "<port port-id=\"1\" direction=\"out\" ref-physical-quantity-id=\"1\"/>"
    pq(1, 0)
    print "</module>"
    for (t = 0; t < nt; t++) {
      printf "<module module-id=\"%s\" type=\"capsule\"><property><name>t%d</name><template state=\"true\"/></property>", id(2, t), t
      print "<port port-id=\"3\" direction=\"in\"/></module>"
      for (e = 0; e < ne; e++) {
        printf "<module module-id=\"%s\" type=\"functional-unit\"><property><name>u%d</name><template state=\"true\"/>", id(3, t * ne + e), e
        printf "<capsulation state=\"true\"><capsulated-by module-id=\"%s\"/></capsulation></property>\n", id(2, t)
        print "<port port-id=\"1\" direction=\"out\" ref-physical-quantity-id=\"1\"/><port port-id=\"2\" direction=\"in\"/>"
        pq(1, 2)
        pq(2, 0)
        print "</module>"
      }
    }
    print "</module-set><template-set>"
    for (t = 0; t < nt; t++) printf "<template template-id=\"t%d\" ref-module-id=\"%s\"/>\n", t, id(2, t)
    print "</template-set><instance-set>"
    for (t = 0; t < nt; t++)
      for (i = 0; i < ni; i++) {
        printf "<instance module-id=\"%s\" label=\"i%d\"><instance-of template-id=\"t%d\"/>", id(4, t * ni + i), i, t
        printf "<target-module module-id=\"%s\"><target-physical-quantity physical-quantity-id=\"2\">", id(3, t * ne)
        printf "<definition type=\"ae\" format=\"mathml\"><math><apply><eq/><ci>q</ci><cn>%d</cn></apply></math></definition>", i
        print "</target-physical-quantity></target-module></instance>"
      }
    print "</instance-set><edge-set>"
    for (t = 0; t < nt; t++) {
      printf "<edge type=\"functional\"><tail module-id=\"%s\" port-id=\"1\"/><head module-id=\"%s\" port-id=\"3\"/></edge>\n", id(1, 0), id(2, t)
      printf "<edge type=\"forwarding\"><tail module-id=\"%s\" port-id=\"3\"/><head module-id=\"%s\" port-id=\"2\"/></edge>\n", id(2, t), id(3, t * ne)
      for (e = 1; e < ne; e++)
        printf "<edge type=\"functional\"><tail module-id=\"%s\" port-id=\"1\"/><head module-id=\"%s\" port-id=\"2\"/></edge>\n", id(3, t * ne + e - 1), id(3, t * ne + e)
    }
    print "</edge-set></insilico-model>"
  }'
}

# load NAME TEMPLATES INSTANCES EDGES
load() {
  dir="$work/$1"
  mkdir -p "$dir"
  generate "$2" "$3" "$4" > "$dir/model.phml"
  input_db "$dir" modeldb "$dir/model.phml"
  printf '%-36s ' "$1"
  timed "$bin/ostrel-phml" "$dir/modeldb"
  last_time
  scopes=$(sqlite3 "$dir/modeldb" "SELECT count(*) FROM scopes")
  spans=$(sqlite3 "$dir/modeldb" "SELECT count(*) FROM spans")
  reaches=$(sqlite3 "$dir/modeldb" "SELECT count(*) FROM reaches")
  sprinkles=$(sqlite3 "$dir/modeldb" "SELECT count(*) FROM sprinkles")
  printf '%36s scopes %d, spans %d, reaches %d, sprinkles %d\n' '' "$scopes" "$spans" "$reaches" "$sprinkles"
  rm -rf "$dir"
}

load "templates=100 x 10 inst x 10 edges" 100 10 10
load "templates=1000 x 10 inst x 10 edges" 1000 10 10
load "instances=1000 of one template" 1 1000 2
load "instances=10000 of one template" 1 10000 2
load "instances=100000 of one template" 1 100000 2
