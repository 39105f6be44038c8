// The sanitizer build's report options for every test and every program a test runs: a
// UBSan report prints its stack. CTest's ENVIRONMENT property carries ASAN_OPTIONS alone (the
// discovered tests' properties are a flat list, so a second setting would be taken for a
// property name); this sets UBSAN_OPTIONS for the test itself through the runtime's hook and
// for its child programs through the environment they inherit.
#include <cstdlib>

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

const bool kUbsanOptionsSet = [] { return setenv("UBSAN_OPTIONS", "print_stacktrace=1", 0) == 0; }();

}  // namespace
