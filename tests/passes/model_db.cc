// The UUIDs of the pass tests.
#include "passes/model_db.h"

#include <cstdio>

namespace passes_test {

std::string U(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012x", n);
  return text;
}

std::string Hex(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000000040008000%012x", n);
  return text;
}

}  // namespace passes_test
