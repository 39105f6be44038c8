// Fuzz target csv: csvisd's conversion of a CSV table on a buffer of exactly the input's
// size (as the program maps its input, with nothing after the last byte), written to
// memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

#include "isd/csvisd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> buffer(new char[size]);
  if (size > 0) std::memcpy(buffer.get(), data, size);
  isd::CsvTable table;
  if (!table.Read(buffer.get(), size)) return 0;
  std::ostringstream os;
  table.Write(&os);
  return 0;
}
