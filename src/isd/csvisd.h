// The conversion of csvisd: a CSV table whose lines end with CR LF, held in memory, as an
// ISDF result file; the first line names the columns, each further line holds one step.
#ifndef OSTREL_ISD_CSVISD_H_
#define OSTREL_ISD_CSVISD_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "isdf/isdf.h"

namespace isd {

class CsvTable {
 public:
  // Checks that the size bytes at data are lines each ended by CR LF and reads the column
  // names of the first line. False after one line on standard error: "BOL/EOL mismatch: ",
  // "CR not followed by LF at offset ", "LF not preceded by CR at offset ", "empty column
  // name at " or "too long column names". data must stay valid until Write has returned;
  // nothing past its size bytes is read.
  bool Read(const char* data, size_t size);

  // Writes the ISDF file: the header, the descriptions and one step per further line.
  // False after one line on standard error: a line that does not parse ("invalid double: ",
  // "too few values: " and the line) or a write that fails.
  bool Write(std::ostream* os) const;

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  const char* body_ = nullptr;  // the first line after the names
  std::vector<std::string> names_;
  std::string descriptions_;
  isdf::ISDFHeader header_;
};

}  // namespace isd

#endif
