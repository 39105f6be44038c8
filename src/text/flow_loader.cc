// Scanning a flow line.
#include "text/flow_loader.h"

#include <cstdlib>

namespace text {

// Parses both integers with strtoll, the second from where the first stopped; whatever follows
// them is ignored.
bool ScanFlow(const std::string& line, long long* source, long long* target) {
  const char* p = line.c_str();
  char* end;
  *source = std::strtoll(p, &end, 10);
  if (end == p) return false;
  p = end;
  *target = std::strtoll(p, &end, 10);
  return end != p;
}

}  // namespace text
