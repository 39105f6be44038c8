#!/bin/sh
# Builds the tool chain and runs the pipeline, as far as it is built, on a bundled example model:
# the job's model database names examples/two-modules.phml, ostrel-phml loads it into the
# model database, and a few of the tables it wrote are printed.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the programs the demo runs: the test executables are left for scripts/test.sh.
programs="ostrel-file ostrel-concat ostrel-phml ostrel-nc ostrel-unit ostrel-impl ostrel-iv
          ostrel-extra ostrel-tsc ostrel-assign ostrel-euler ostrel-rk4 ostrel-event ostrel-sort
          ostrel-tac ostrel-bcc"
# shellcheck disable=SC2086  # one target per word
cmake --build build -j "$(nproc)" --target $programs
echo "built: $(echo $programs)"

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

# Loading: the language word, the model database, numerical configuration and units.
ostrel-file model > file.txt
ostrel-concat model modeldb
ostrel-phml modeldb
ostrel-nc modeldb method.txt > nc
ostrel-unit modeldb > unit

# The statement texts: constants and initial values, then the equations of each step.
ostrel-impl -s -v model > impl-sv.txt
ostrel-impl -v -x model > impl-vx.txt
ostrel-iv model > iv.txt
ostrel-extra -a model > extra-a.txt
ostrel-tsc modeldb tsc.bin > tsc.txt
ostrel-concat impl-sv.txt iv.txt tsc.txt value.txt
ostrel-concat impl-vx.txt tsc.txt statement.txt

# The compiler: discretise by the model's method, sort, three-address code, bytecode.
ostrel-assign < value.txt > const.txt
case "$(cat method.txt)" in
  euler) ostrel-euler < statement.txt > main.txt ;;
  *) ostrel-rk4 < statement.txt > main.txt ;;
esac
ostrel-event < extra-a.txt > after.txt
for list in const main after; do
  ostrel-sort < "$list.txt" > "$list-sort.txt"
  ostrel-tac < "$list-sort.txt" > "$list-tac.txt"
  ostrel-bcc < "$list-tac.txt" > "$list-bc"
done

echo
echo "loaded $model in $job"
echo "language: $(cat file.txt); integration: $(cat method.txt)"
for query in \
    "SELECT * FROM modules" \
    "SELECT * FROM units" \
    "SELECT * FROM ports" \
    "SELECT * FROM edges" \
    "SELECT * FROM names" \
    "SELECT quote(output_uuid), output_id, quote(input_uuid), input_id FROM reaches"; do
  echo
  echo "sqlite> $query;"
  sqlite3 -header -column modeldb "$query"
done
echo
echo "== statement text (statement.txt)"
cat statement.txt
echo
echo "== three-address code of the constants (const-tac.txt)"
cat const-tac.txt
echo
echo "== bytecode files"
ls -l const-bc main-bc after-bc
