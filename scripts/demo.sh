#!/bin/sh
# Builds the tool chain and runs as much of the pipeline as exists on a bundled example model:
# the job's model database names examples/two-modules.phml, ostrel-phml loads it into the
# model database, and a few of the tables it wrote are printed.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "built: $(ls build/bin | tr '\n' ' ')"

PATH="$PWD/build/bin:$PATH"
model="$PWD/examples/two-modules.phml"
job="$PWD/build/demo"
rm -rf "$job"
mkdir -p "$job"
cd "$job"

# The job's model database: one input row holding the model file's name as UTF-8 bytes.
printf '%s' "$model" > model-file-name
sqlite3 model "CREATE TABLE input (model_file BLOB);
               INSERT INTO input VALUES (readfile('model-file-name'));"
rm model-file-name
cp model modeldb
ostrel-phml modeldb

echo
echo "loaded $model into $job/modeldb"
for query in \
    "SELECT * FROM modules" \
    "SELECT * FROM units" \
    "SELECT * FROM ncs" \
    "SELECT * FROM tds" \
    "SELECT * FROM ports" \
    "SELECT * FROM edges" \
    "SELECT * FROM trees" \
    "SELECT * FROM names"; do
  echo
  echo "sqlite> $query;"
  sqlite3 -header -column modeldb "$query"
done
