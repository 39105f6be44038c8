// csvisd INPUT OUTPUT: a CSV table whose lines end with CR LF as an ISDF result file; the
// first line names the columns, each further line holds one step.
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fail.h"
#include "isd/files.h"
#include "isdf/writer.h"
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

// Checks that the input is lines each ended by CR LF: as many line starts (offset 0 and
// every offset after an LF but the end) as CRs, then every CR followed by an LF and every
// LF preceded by a CR.
void CheckLines(const char* data, size_t size) {
  uint64_t starts = 1, ends = 0;
  size_t stray = size;  // offset of the first CR or LF out of a pair
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\r') {
      ++ends;
      if ((i + 1 == size || data[i + 1] != '\n') && stray == size) stray = i;
    } else if (data[i] == '\n') {
      if (i + 1 < size) ++starts;
      if ((i == 0 || data[i - 1] != '\r') && stray == size) stray = i;
    }
  }
  if (starts != ends)
    Fail("BOL/EOL mismatch: " + std::to_string(starts) + " vs " + std::to_string(ends));
  if (stray != size) {
    Fail(std::string(data[stray] == '\r' ? "CR not followed by LF" : "LF not preceded by CR") +
         " at offset " + std::to_string(stray));
  }
}

// The column names of the header line: split at every ",", where a "," that ends the line
// starts no further name.
std::vector<std::string> ColumnNames(const char* line, size_t length) {
  std::vector<std::string> names;
  size_t begin = 0;
  for (;;) {
    const char* comma = static_cast<const char*>(std::memchr(line + begin, ',', length - begin));
    size_t end = comma ? static_cast<size_t>(comma - line) : length;
    names.emplace_back(line + begin, end - begin);
    if (!comma || end + 1 == length) break;
    begin = end + 1;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) Fail("empty column name at " + std::to_string(i));
  }
  return names;
}

// Parses one data line (its text without CR LF) into values: numbers as strtod reads them,
// each followed by one separator character, until the line ends or every column has its
// value; later values are ignored.
void ParseLine(const std::string& line, size_t columns, std::vector<double>* values) {
  values->clear();
  const char* p = line.c_str();
  const char* end_of_line = p + line.size();
  for (;;) {
    char* end;
    double value = std::strtod(p, &end);
    if (end == p) Fail("invalid double: " + line);
    values->push_back(value);
    if (end >= end_of_line || values->size() == columns) break;
    p = end + 1;
  }
  if (values->size() < columns) Fail("too few values: " + line);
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
  const char* data = map.data();
  const size_t size = map.size();
  CheckLines(data, size);

  // Every line ends with CR LF now: the header line runs to the first CR.
  const char* cr = static_cast<const char*>(std::memchr(data, '\r', size));
  std::vector<std::string> names = ColumnNames(data, static_cast<size_t>(cr - data));
  std::string descriptions;
  for (const std::string& name : names) {
    if (!isdf::AppendEntry(name, &descriptions)) Fail("too long column names");
  }
  isdf::ISDFHeader header;
  isdf::SetBlocks(static_cast<uint32_t>(names.size()), descriptions, "", &header);

  std::ofstream os;
  std::vector<char> buffer(1 << 16);
  os.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  os.open(output, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!os.is_open()) {
    std::perror(output);
    return 1;
  }
  if (!isdf::WriteHeader(header, &os)) Fail("failed to write header");
  for (const std::string& name : names) {
    char length[4];
    isdf::EncodeUint32(static_cast<uint32_t>(name.size()), length);
    if (!os.write(length, 4)) Fail("failed to write length");
    if (!os.write(name.data(), static_cast<std::streamsize>(name.size())))
      Fail("failed to write description");
  }

  std::string line;
  std::vector<double> values;
  const char* end = data + size;
  for (const char* p = cr + 2; p < end;) {
    const char* line_end = static_cast<const char*>(std::memchr(p, '\r', end - p));
    line.assign(p, line_end);
    ParseLine(line, names.size(), &values);
    if (!os.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(double))))
      Fail("failed to write value");
    p = line_end + 2;
  }
  os.close();
  if (!os) Fail(std::string("failed to write output file: ") + output);
  return 0;
}
