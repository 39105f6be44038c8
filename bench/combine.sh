#!/bin/sh
# SBML combiner benchmark: an importing module with 10^4 physical quantities, half of them
# bridged ("set" and "get"), and ODE-model texts of 10^4, 10^5 and 10^6 lines (ODEs with
# nested expressions, assignments and constants, some of them bridged); each is run through
# ostrel-combine and the elapsed time and peak memory are printed. The cost should grow
# about linearly with the input.
# Usage: bench/combine.sh [BUILD_DIR]   (default: build)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-combine
uuid=0f6a1c2e-2222-4a5b-8c9d-000000000002

# The model database: one module, 10^4 quantities; quantity i is bridged to the SBML name
# c<i> ("set", even i) or s<i> ("get", odd i) for i up to 5000.
awk -v u="$uuid" 'BEGIN {
  print "BEGIN;"
  print "CREATE TABLE modules (module_id TEXT, type TEXT, name TEXT, capsulated_by TEXT, template_state TEXT);"
  print "CREATE TABLE pqs (module_rowid INTEGER, type TEXT, pq_id INTEGER, unit_id INTEGER, name TEXT, max_delay TEXT);"
  print "CREATE TABLE units (unit_id INTEGER, name TEXT);"
  print "CREATE TABLE bridges (pq_rowid INTEGER, direction TEXT, sub_type TEXT, connector TEXT);"
  print "CREATE VIEW names AS SELECT m.module_id, p.type, p.pq_id, p.name, u.name, p.max_delay FROM pqs AS p LEFT JOIN modules AS m ON p.module_rowid = m.rowid LEFT JOIN units AS u ON p.unit_id = u.unit_id;"
  printf "INSERT INTO modules VALUES (\047%s\047, \047functional-unit\047, \047m\047, NULL, NULL);\n", u
  print "INSERT INTO units VALUES (1, \047second\047);"
  for (i = 1; i <= 10000; i++) printf "INSERT INTO pqs VALUES (1, \047v\047, %d, 1, \047p%d\047, NULL);\n", i, i
  for (i = 1; i <= 5000; i++) {
    if (i % 2 == 0) printf "INSERT INTO bridges VALUES (%d, \047set\047, \047parameter\047, \047c%d\047);\n", i, i
    else printf "INSERT INTO bridges VALUES (%d, \047get\047, \047species\047, \047s%d\047);\n", i, i
  }
  print "COMMIT;"
}' | sqlite3 "$work/modeldb"

# text LINES > ODE-model text: a tenth ODEs, a tenth assignments, the rest constants.
text() {
  awk -v n="$1" 'BEGIN {
    for (i = 1; i <= n; i++) {
      if (i % 10 == 0) printf "o sbml:s%d %g (plus (times %%sbml:c%d %%sbml:s%d) (minus (power %%sbml:s%d 2) 1.5e-3))\n", i, i / 7, i, i, i
      else if (i % 10 == 1) printf "a sbml:a%d (piecewise (piece 1 (lt %%time %d)) (otherwise (exp %%sbml:s%d)))\n", i, i, i
      else printf "c sbml:c%d %d\n", i, i
    }
  }'
}

for n in 10000 100000 1000000; do
  text "$n" > "$work/in.txt"
  rm -f "$work"/name.txt "$work"/value.txt "$work"/function.txt "$work"/ode.txt
  printf '%8d lines: ' "$n"
  timed "$bin/ostrel-combine" "$uuid" "$work/modeldb" "$work/name.txt" "$work/value.txt" \
    "$work/function.txt" "$work/ode.txt" < "$work/in.txt"
  last_time
done
