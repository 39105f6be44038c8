// The UUID text check.
#include "imports/uuid_text.h"

#include <cctype>

namespace imports {

// Checks the length first, then each character by its offset; the unsigned cast keeps
// std::isxdigit defined for bytes above 127.
bool IsUuidText(const char* s, std::size_t n) {
  if (n != kUuidSize) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace imports
