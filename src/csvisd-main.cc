// csvisd INPUT OUTPUT: a CSV table whose lines end with CR LF as an ISDF result file; the
// first line names the columns, each further line holds one step.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fail.h"
#include "isd/csvisd.h"
#include "isd/files.h"
#include "options.h"
#include "sys/mapping.h"

namespace {

const char kUsage[] = "csvisd INPUT OUTPUT";

// Maps INPUT read-only for the whole run; false after a message when it cannot be opened,
// or cannot be mapped (a directory, a pipe, an empty file).
bool MapInput(const char* path, sys::Mapping* map) {
  int error = map->Map(path);
  if (error == 0 && map->size() > 0) {
    // The bytes are scanned once, front to back.
    madvise(const_cast<char*>(map->data()), map->size(), MADV_SEQUENTIAL);
    return true;
  }
  bool opened =
      error == 0 || error == EISDIR || error == ENODEV || error == EFBIG || error == ENOMEM;
  std::fprintf(stderr, "could not %s input file: %s\n", opened ? "map" : "open", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) ExitWithUsage(kUsage, IsHelpArgument(argv[1]) ? 0 : 1);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  const char* input = argv[1];
  const char* output = argv[2];

  if (!isd::DistinctFiles(input, output)) return 1;
  sys::Mapping map;
  if (!MapInput(input, &map)) return 1;
  isd::CsvTable table;
  if (!table.Read(map.data(), map.size())) return 1;

  // The buffer outlives the stream, whose destructor may still write through it.
  std::vector<char> buffer(1 << 16);
  std::ofstream os;
  os.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  os.open(output, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!os.is_open()) {
    std::perror(output);
    return 1;
  }
  if (!table.Write(&os)) return 1;
  os.close();
  if (!os) Fail(std::string("failed to write output file: ") + output);
  return 0;
}
