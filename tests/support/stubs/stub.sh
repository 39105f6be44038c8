# The stub kit: stand-ins for the programs that the generated makefiles run (load.mk, the
# job rules, run.mk, open.mk, exec.mk and x.mk), so that tests can run those makefiles
# through ostrel-make without the real programs. Put this folder first on PATH, then the
# build's bin/ (for ostrel-make, ostrel-loadconfig and ostrel-taskconfig, which have no
# stub); tests/support/stub_kit.h does that for GoogleTest program tests.
#
# Every stub is one script named after its program, which sources this file and then:
# - logs its command line as one line "NAME ARG..." to the log file, followed by " < FILE"
#   and " > FILE" when its standard input or output is redirected from or to a file (a
#   name relative to the current folder; hidden files such as the test runner's .stdout
#   are left out), so that "ostrel-sort < const.txt > const-sort.txt" and
#   "ostrel-sort < rk4.txt > sort.txt" are told apart;
# - fails with "stub: NAME: missing input FILE" and status 1 when one of the files its
#   program reads does not exist yet, so a rule that runs before its input is made shows;
# - writes the files its program writes (named arguments and standard output), each
#   holding its log line, or a content that a reader needs (the language word, method.txt,
#   lands.txt, the task's conf.txt and JOBS line). ostrel-concat really concatenates.
# Written files appear whole: a stub writes each with one printf.
#
# Knobs, environment variables read by the stubs only:
#   OSTREL_STUB_LOG     the log file (default: stub.log in the current folder)
#   OSTREL_STUB_FAIL    a program name: its stub logs, prints "stub: NAME failed" on standard
#                       error and exits with 1 without writing anything
#   OSTREL_STUB_LANG    the word ostrel-file prints (default phml)
#   OSTREL_STUB_METHOD  the method ostrel-nc writes into method.txt (default rk4)
#   OSTREL_STUB_LANDS   the line ostrel-lands prints (default "120 0.01")
#   OSTREL_STUB_CONF    the line ostrel-taskpref prints (default "rk4 100 0.01 1")
#   OSTREL_STUB_JOBS    the job names of ostrel-enum's JOBS line (default "1 2"; set and
#                       empty gives "JOBS =")
#   OSTREL_STUB_TASKS   the task numbers ostrel-sedml adds to the tasks of x.db and ostrel-phsp
#                       makes rules and folders for (default 1)

stub_name=${0##*/}

# The redirection of file descriptor $1 as " < FILE" or " > FILE" ($2 is the sign), or
# nothing.
stub_redirect() {
  target=$(readlink "/proc/$$/fd/$1" 2>/dev/null) || return 0
  [ -f "$target" ] || return 0
  case $target in
    "$PWD"/*) target=${target#"$PWD"/} ;;
  esac
  case ${target##*/} in
    .*) return 0 ;;
  esac
  printf ' %s %s' "$2" "$target"
}

# stub_start "$@": logs the command line and honours OSTREL_STUB_FAIL.
stub_start() {
  stub_line="$stub_name${*:+ $*}$(stub_redirect 0 '<')$(stub_redirect 1 '>')"
  printf '%s\n' "$stub_line" >> "${OSTREL_STUB_LOG:-stub.log}"
  if [ "${OSTREL_STUB_FAIL:-}" = "$stub_name" ]; then
    echo "stub: $stub_name failed" >&2
    exit 1
  fi
}

# stub_need FILE...: every FILE must exist.
stub_need() {
  for f in "$@"; do
    if [ ! -e "$f" ]; then
      echo "stub: $stub_name: missing input $f" >&2
      exit 1
    fi
  done
}

# stub_write FILE...: each FILE gets the log line.
stub_write() {
  for f in "$@"; do
    printf '%s\n' "$stub_line" > "$f"
  done
}

# stub_append FILE...: each FILE (which must exist) gets the log line at its end.
stub_append() {
  stub_need "$@"
  for f in "$@"; do
    printf '%s\n' "$stub_line" >> "$f"
  done
}

# stub_print: the log line on standard output.
stub_print() {
  printf '%s\n' "$stub_line"
}

# stub_filter: standard input (its trailing line ends cut to one), then the log line, on
# standard output.
stub_filter() {
  content=$(cat)
  printf '%s%s\n' "${content:+$content
}" "$stub_line"
}

# stub_last ARG...: the last argument.
stub_last() {
  eval "printf '%s' \"\${$#}\""
}

# stub_need_but_last ARG...: every argument but the last is an input.
stub_need_but_last() {
  while [ $# -gt 1 ]; do
    stub_need "$1"
    shift
  done
}
