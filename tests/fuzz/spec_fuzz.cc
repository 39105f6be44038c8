// Fuzz target spec: the reader of spec.txt, the quantities selected for the result rows,
// with a handler that keeps every sector and name as the filter writer does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "filter/spec_loader.h"
#include "scratch.h"

namespace {

struct Keeper {
  void AddSpec(const boost::uuids::uuid& sector, const char* name) {
    specs.emplace_back(sector, name);
  }
  std::vector<std::pair<boost::uuids::uuid, std::string>> specs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("spec.txt", data, size);
  Keeper keeper;
  filter::SpecLoader(path).Load(&keeper);
  return 0;
}
