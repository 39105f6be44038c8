// csvisd's conversion: checking the lines, the column names and the values of each step.
#include "isd/csvisd.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "isdf/writer.h"

namespace isd {

namespace {

bool Report(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return false;
}

// Checks that the input is lines each ended by CR LF: as many line starts (offset 0 and
// every offset after an LF but the end) as CRs, then every CR followed by an LF and every
// LF preceded by a CR.
bool CheckLines(const char* data, size_t size) {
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
    return Report("BOL/EOL mismatch: " + std::to_string(starts) + " vs " + std::to_string(ends));
  if (stray != size) {
    return Report(std::string(data[stray] == '\r' ? "CR not followed by LF"
                                                  : "LF not preceded by CR") +
                  " at offset " + std::to_string(stray));
  }
  return true;
}

// The column names of the header line: split at every ",", where a "," that ends the line
// starts no further name.
bool ColumnNames(const char* line, size_t length, std::vector<std::string>* names) {
  size_t begin = 0;
  for (;;) {
    const char* comma = static_cast<const char*>(std::memchr(line + begin, ',', length - begin));
    size_t end = comma ? static_cast<size_t>(comma - line) : length;
    names->emplace_back(line + begin, end - begin);
    if (!comma || end + 1 == length) break;
    begin = end + 1;
  }
  for (size_t i = 0; i < names->size(); ++i) {
    if ((*names)[i].empty()) return Report("empty column name at " + std::to_string(i));
  }
  return true;
}

// Parses one data line (its text without CR LF) into values: numbers as strtod reads them,
// each followed by one separator character, until the line ends or every column has its
// value; later values are ignored.
bool ParseLine(const std::string& line, size_t columns, std::vector<double>* values) {
  values->clear();
  const char* p = line.c_str();
  const char* end_of_line = p + line.size();
  for (;;) {
    char* end;
    double value = std::strtod(p, &end);
    if (end == p) return Report("invalid double: " + line);
    values->push_back(value);
    if (end >= end_of_line || values->size() == columns) break;
    p = end + 1;
  }
  if (values->size() < columns) return Report("too few values: " + line);
  return true;
}

}  // namespace

bool CsvTable::Read(const char* data, size_t size) {
  if (!CheckLines(data, size)) return false;
  // Every line ends with CR LF now: the header line runs to the first CR.
  const char* cr = static_cast<const char*>(std::memchr(data, '\r', size));
  names_.clear();
  if (!ColumnNames(data, static_cast<size_t>(cr - data), &names_)) return false;
  descriptions_.clear();
  for (const std::string& name : names_) {
    if (!isdf::AppendEntry(name, &descriptions_)) return Report("too long column names");
  }
  isdf::SetBlocks(static_cast<uint32_t>(names_.size()), descriptions_, "", &header_);
  data_ = data;
  size_ = size;
  body_ = cr + 2;
  return true;
}

bool CsvTable::Write(std::ostream* os) const {
  if (!isdf::WriteHeader(header_, os)) return Report("failed to write header");
  for (const std::string& name : names_) {
    char length[4];
    isdf::EncodeUint32(static_cast<uint32_t>(name.size()), length);
    if (!os->write(length, 4)) return Report("failed to write length");
    if (!os->write(name.data(), static_cast<std::streamsize>(name.size())))
      return Report("failed to write description");
  }
  std::string line;
  std::vector<double> values;
  const char* end = data_ + size_;
  for (const char* p = body_; p < end;) {
    const char* line_end = static_cast<const char*>(std::memchr(p, '\r', end - p));
    line.assign(p, line_end);
    if (!ParseLine(line, names_.size(), &values)) return false;
    if (!os->write(reinterpret_cast<const char*>(values.data()),
                   static_cast<std::streamsize>(values.size() * sizeof(double))))
      return Report("failed to write value");
    p = line_end + 2;
  }
  return true;
}

}  // namespace isd
