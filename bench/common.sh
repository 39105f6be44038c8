# The shared start of the benchmark scripts, sourced by each after `set -eu`:
#   . "$(dirname "$0")/common.sh"
#   bench_init BIN_DIR PROGRAM...
# bench_init moves to the top of the source tree, stops with a message when a PROGRAM is
# not built in BIN_DIR, sets bin to BIN_DIR's absolute path and makes a scratch folder
# work, removed when the script ends or is interrupted.

bench_init() {
  cd "$(dirname "$0")/.."
  bench_bin=$1
  shift
  for p in "$@"; do
    if [ ! -x "$bench_bin/$p" ]; then
      echo "no $bench_bin/$p: build first (cmake --build ${bench_bin%/bin} --target $p)" >&2
      exit 1
    fi
  done
  bin=$(cd "$bench_bin" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# timed CMD [ARG...]: runs CMD with the standard streams the caller gives it and keeps its
# elapsed time and peak memory, "<seconds> s <peak> KiB", for last_time to print.
timed() {
  /usr/bin/time -f '%e s %M KiB' -o "$work/time" "$@"
}

last_time() {
  cat "$work/time"
}

# input_db DIR DB MODEL: creates the model database DIR/DB whose input table names the model
# file MODEL (through the file DIR/name, so that no path stands in the SQL).
input_db() {
  printf '%s' "$3" > "$1/name"
  (cd "$1" && sqlite3 "$2" "CREATE TABLE input (model_file BLOB);
                            INSERT INTO input VALUES (readfile('name'));")
}
