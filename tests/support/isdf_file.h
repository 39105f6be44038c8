// ISDF files for tests, written from a compact description (columns, units, rows) and read
// back into the same description, so that a test states a result file in one line.
#ifndef OSTREL_TESTS_SUPPORT_ISDF_FILE_H_
#define OSTREL_TESTS_SUPPORT_ISDF_FILE_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "isdf/isdf.h"

namespace testing_support {

struct IsdfFile {
  IsdfFile(std::vector<std::string> columns = {}, std::vector<std::string> units = {},
           std::vector<std::vector<double>> rows = {}, std::string comment = "")
      : columns(std::move(columns)), units(std::move(units)), rows(std::move(rows)),
        comment(std::move(comment)) {}

  std::vector<std::string> columns;       // descriptions, column 0 first
  std::vector<std::string> units;         // empty: the file has no units block
  std::vector<std::vector<double>> rows;  // the steps, each one value per column (a shorter
                                          // row makes a partial step)
  std::string comment;                    // the comment block
  std::string timestamp = "2000-01-02T03:04:05Z";  // 20 characters

  // The file's bytes; edit, when given, changes the header after the counts are set (to
  // damage it).
  std::string Bytes(const std::function<void(isdf::ISDFHeader*)>& edit = nullptr) const;
};

// Same texts, timestamp and step bytes (NaNs compare by their bits).
bool operator==(const IsdfFile& a, const IsdfFile& b);

// The raw little-endian bytes of values, as a step region holds them.
std::string Doubles(const std::vector<double>& values);

// A whole file read back: the header and the description. False (with a reason in error)
// when the bytes are not a well-formed ISDF file whose steps are whole.
bool ParseIsdf(const std::string& bytes, isdf::ISDFHeader* header, IsdfFile* file,
               std::string* error);

}  // namespace testing_support

#endif
