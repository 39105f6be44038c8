#!/bin/sh
# State tools benchmark: model databases of 10^3, 10^4 and 10^5 occurrences, quantities and
# reaches (modules of ten quantities, five in names and five in the physical-quantity file,
# each with ten occurrences; one reach and one target value per occurrence), run through
# ostrel-layout, then ostrel-filter with every (occurrence, quantity) pair selected, then
# ostrel-flow; then the lists ostrel-spec, ostrel-var and ostrel-param, the result head
# ostrel-isdh, and the road of a layer: ostrel-overwrite, ostrel-timer on standard input and
# ostrel-cut. The elapsed time and peak memory of each are printed. The cost should grow
# about linearly, except ostrel-timer's memory, which is one chunk whatever the layer.
# Usage: bench/state.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-layout ostrel-filter ostrel-flow ostrel-spec ostrel-var \
  ostrel-param ostrel-isdh ostrel-overwrite ostrel-timer ostrel-cut

# model N: writes $work/modeldb, $work/name.txt and $work/spec.txt for N occurrences.
model() {
  rm -f "$work/modeldb"
  awk -v n="$1" -v sql="$work/sql" -v pq="$work/name.txt" -v spec="$work/spec.txt" 'BEGIN {
    print "BEGIN;" > sql
    print "CREATE TABLE modules (module_id TEXT, type TEXT, name TEXT, capsulated_by TEXT, template_state TEXT);" > sql
    print "CREATE TABLE pqs (module_rowid INTEGER, type TEXT, pq_id INTEGER, unit_id INTEGER, name TEXT, max_delay TEXT);" > sql
    print "CREATE TABLE units (unit_id INTEGER, name TEXT);" > sql
    print "CREATE TABLE scopes (uuid TEXT, space_id TEXT, label TEXT);" > sql
    print "CREATE TABLE reaches (output_uuid BLOB, output_id INTEGER, input_uuid BLOB, input_id INTEGER);" > sql
    print "CREATE TABLE tds (unit_id INTEGER, step TEXT, module_id TEXT);" > sql
    print "CREATE TABLE sprinkles (track_id BLOB, sector_id BLOB, pq_id INTEGER, val REAL);" > sql
    print "CREATE VIEW spaces AS SELECT module_id, name FROM modules WHERE type = \047functional-unit\047;" > sql
    print "CREATE VIEW names AS SELECT m.module_id, p.type, p.pq_id, p.name, u.name, p.max_delay FROM pqs AS p LEFT JOIN modules AS m ON p.module_rowid = m.rowid LEFT JOIN units AS u ON p.unit_id = u.unit_id;" > sql
    print "CREATE VIEW time_unit AS SELECT u.name FROM tds AS t JOIN units AS u ON t.unit_id = u.unit_id WHERE t.module_id IS NULL;" > sql
    print "INSERT INTO units VALUES (1, \047ms\047);" > sql
    print "INSERT INTO tds VALUES (1, \0470.1\047, NULL);" > sql
    modules = n / 10
    for (m = 1; m <= modules; m++) {
      mod = sprintf("%08x-0000-4000-8000-000000000000", m)
      printf "INSERT INTO modules VALUES (\047%s\047, \047functional-unit\047, \047m%d\047, NULL, NULL);\n", mod, m > sql
      for (q = 1; q <= 5; q++)
        printf "INSERT INTO pqs VALUES (%d, \047x\047, %d, 1, \047q%d\047, NULL);\n", m, q, q > sql
      for (q = 6; q <= 10; q++) printf "%s v %d q%d 0.5\n", mod, q, q > pq
      for (k = 0; k < 10; k++) {
        o = (m - 1) * 10 + k
        occ = sprintf("%08x-0001-4000-8000-%012x", m, o)
        printf "INSERT INTO scopes VALUES (\047%s\047, \047%s\047, \047o%d\047);\n", occ, mod, o > sql
        for (q = 1; q <= 10; q++) printf "%s q%d\n", occ, q > spec
      }
    }
    # Occurrence o feeds quantity 2 of occurrence o + 1 (the last feeds the first), and its
    # quantity 3 has a target value.
    for (o = 0; o < n; o++) {
      p = (o + 1) % n
      printf "INSERT INTO reaches VALUES (X\047%08x000140008000%012x\047, 1, X\047%08x000140008000%012x\047, 2);\n", int(o / 10) + 1, o, int(p / 10) + 1, p > sql
      printf "INSERT INTO sprinkles VALUES (X\047%08x000040008000000000000000\047, X\047%08x000140008000%012x\047, 3, 1.5);\n", int(o / 10) + 1, int(o / 10) + 1, o > sql
    }
    print "COMMIT;" > sql
  }'
  sqlite3 "$work/modeldb" < "$work/sql"
}

for n in 1000 10000 100000; do
  model "$n"
  printf '%7d occurrences: layout ' "$n"
  timed "$bin/ostrel-layout" "$work/modeldb" "$work/name.txt" "$work/layout"
  printf '%s, filter ' "$(last_time)"
  timed "$bin/ostrel-filter" "$work/modeldb" "$work/spec.txt" "$work/layout" "$work/filter"
  printf '%s, flow ' "$(last_time)"
  timed "$bin/ostrel-flow" "$work/modeldb" "$work/layout" > "$work/flow.txt"
  printf '%s\n' "$(last_time)"
  printf '%7s               spec ' ''
  timed "$bin/ostrel-spec" "$work/layout" > "$work/spec-out.txt"
  printf '%s, var ' "$(last_time)"
  timed "$bin/ostrel-var" "$work/layout" > "$work/var"
  printf '%s, param ' "$(last_time)"
  timed "$bin/ostrel-param" "$work/layout" > "$work/param"
  printf '%s, isdh ' "$(last_time)"
  timed "$bin/ostrel-isdh" "$work/filter" "$work/isdh"
  printf '%s\n' "$(last_time)"
  # A layer of 4 + 10 n slots (n occurrences of ten quantities).
  head -c $(((4 + 10 * n) * 8)) /dev/zero > "$work/init"
  printf '%7s               overwrite ' ''
  timed "$bin/ostrel-overwrite" "$work/modeldb" "$work/layout" "$work/init" "$work/overwrite"
  printf '%s, timer ' "$(last_time)"
  timed "$bin/ostrel-timer" 0 100 0.01 < "$work/overwrite" > "$work/start"
  printf '%s, cut ' "$(last_time)"
  timed "$bin/ostrel-cut" "$work/filter" < "$work/start" > "$work/first"
  printf '%s\n' "$(last_time)"
done
