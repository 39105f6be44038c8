// The messages of LayoutLoader.
#include "lo/layout_loader.h"

#include <iostream>

namespace lo {

bool ReportLayout(const char* message) {
  std::cerr << message << std::endl;
  return false;
}

}  // namespace lo
