// The shortest exact "%g" form of a double.
#include "number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string ShortestText(double d) {
  if (std::isinf(d)) return d > 0 ? "1e+999" : "-1e+999";
  char buffer[32];
  if (std::isnan(d)) {
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
  }
  for (int precision = 6; precision < 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
    if (std::strtod(buffer, nullptr) == d) return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.17g", d);
  return buffer;
}
