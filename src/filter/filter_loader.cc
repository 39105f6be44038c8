// The messages of FilterLoader.
#include "filter/filter_loader.h"

#include <iostream>

namespace filter {

bool ReportFilter(const char* message) {
  std::cerr << message << std::endl;
  return false;
}

}  // namespace filter
