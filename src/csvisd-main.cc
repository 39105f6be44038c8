// csvisd INPUT OUTPUT: a CSV table whose lines end with CR LF as an ISDF result file; the
// first line names the columns, each further line holds one step.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

const char kUsage[] = "csvisd INPUT OUTPUT";

// INPUT mapped read-only for the whole run.
class Mapping {
 public:
  ~Mapping() {
    if (data_) munmap(const_cast<char*>(data_), size_);
  }

  // False after a message: a file that cannot be opened, is empty or cannot be mapped.
  bool Map(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
      std::fprintf(stderr, "could not open input file: %s\n", path);
      return false;
    }
    struct stat st;
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd);
    if (data == MAP_FAILED) {
      std::fprintf(stderr, "could not map input file: %s\n", path);
      return false;
    }
    data_ = static_cast<const char*>(data);
    size_ = static_cast<size_t>(st.st_size);
    madvise(data, size_, MADV_SEQUENTIAL);
    return true;
  }

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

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
  Mapping map;
  if (!map.Map(input)) return 1;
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
