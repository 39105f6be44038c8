# The fuzz targets and their seeds, for the scripts that run them (sourced, not run).
# FUZZ_TARGETS lists every target; fuzz_seeds TARGET prints the target's seed folders: its
# corpus in the repository and, for the SED-ML target, the shared examples beside it when
# they are there; fuzz_dict TARGET its dictionary option; fuzz_scratch its scratch folder.
FUZZ_TARGETS="phml pack isdf csv spec sedml rk4 euler assign event tac bcc engine-load flow phsp"
# Inputs past this length are cut when the fuzzer reads them: the few long seeds (a model
# nested 10^5 deep) keep their point in a cut form and the fuzzer stays fast.
FUZZ_MAX_LEN=65536
FUZZ_LIMITS="-timeout=10 -malloc_limit_mb=1024 -max_len=$FUZZ_MAX_LEN"

fuzz_seeds() {
  echo "$FUZZ_REPO/tests/fuzz/corpus/$1"
  if [ "$1" = sedml ] && [ -d "$FUZZ_REPO/../shared/sedml-examples" ]; then
    echo "$FUZZ_REPO/../shared/sedml-examples"
  fi
}

fuzz_dict() {
  if [ -f "$FUZZ_REPO/tests/fuzz/dict/$1.dict" ]; then
    echo "-dict=$FUZZ_REPO/tests/fuzz/dict/$1.dict"
  fi
}

# Gives the fuzz targets a scratch folder for their files (TMPDIR, also in FUZZ_SCRATCH): in
# memory where it can be had, else in the folder $1. The caller removes it when it ends.
fuzz_scratch() {
  FUZZ_SCRATCH=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "$1")/ostrel-fuzz.XXXXXX")
  TMPDIR=$FUZZ_SCRATCH
  export TMPDIR
}
