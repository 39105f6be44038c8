// The messages and count checks of BcLoader.
#include "bc/bc_loader.h"

#include <cstdint>
#include <iostream>

namespace bc {

bool ReportBc(const std::string& message) {
  std::cerr << message << std::endl;
  return false;
}

bool CheckCount(const char* field, std::int32_t count) {
  if (count >= 0) return true;
  std::cerr << "negative " << field << ": " << count << std::endl;
  return false;
}

bool AddToSum(const char* what, std::int32_t count, std::int64_t* sum) {
  *sum += count;
  // The sum is 64 bits wide, so passing the limit shows as a larger number instead of wrapping:
  // 2147483647 plus 1 gives 2147483648, which is reported and refused.
  if (*sum <= INT32_MAX) return true;
  std::cerr << "too many " << what << ": " << *sum << std::endl;
  return false;
}

}  // namespace bc
