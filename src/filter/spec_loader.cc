// Parsing spec lines.
#include "filter/spec_loader.h"

#include <iostream>

#include "uuid_text.h"

namespace filter {

bool ParseSpecLine(const std::string& line, boost::uuids::uuid* sector) {
  // The minimum is 38: 36 characters of UUID, one separator, which is not checked, and one of
  // name. It also keeps SpecLoader::Load's pointer at offset 37 on a nonempty name.
  if (line.size() < kSpecNameAt + 1) {
    std::cerr << "invalid line: " << line << std::endl;
    return false;
  }
  if (!ParseUuidText(line.data(), kUuidTextSize, sector)) {
    std::cerr << "invalid UUID: " << line.substr(0, kUuidTextSize) << std::endl;
    return false;
  }
  return true;
}

bool SpecLoader::ReportNotOpen() {
  std::cerr << "failed to open spec file" << std::endl;
  return false;
}

}  // namespace filter
