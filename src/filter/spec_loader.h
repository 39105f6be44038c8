// spec.txt, the quantities selected for the result rows: one a line, the sector's UUID text in
// characters 1-36 (either case), a separator, and from character 38 to the end of the line
// the quantity's name, blanks included.
#ifndef OSTREL_FILTER_SPEC_LOADER_H_
#define OSTREL_FILTER_SPEC_LOADER_H_

#include <cstddef>
#include <string>

#include <boost/uuid/uuid.hpp>

#include "text/line_reader.h"

namespace filter {

// Where the name starts in a spec line.
constexpr std::size_t kSpecNameAt = 37;

// Parses the sector of a spec line into *sector. False after one line on standard error:
// "invalid line: " and the line when it is shorter than 38 characters, "invalid UUID: " and
// its first 36 characters when they are not UUID text.
bool ParseSpecLine(const std::string& line, boost::uuids::uuid* sector);

class SpecLoader {
 public:
  // Opens path as text; a failure to open is reported by Load.
  explicit SpecLoader(const std::string& path) : ifs_(path) {}
  SpecLoader(const SpecLoader&) = delete;
  SpecLoader& operator=(const SpecLoader&) = delete;

  // Calls handler->AddSpec(const uuid& sector, const char* name) for every line in file
  // order. False after a message: "failed to open spec file", a line that does not parse
  // (ParseSpecLine) or is too long (LineReader).
  template <class Handler>
  bool Load(Handler* handler) {
    if (!ifs_.is_open()) return ReportNotOpen();
    std::string line;
    boost::uuids::uuid sector;
    for (;;) {
      text::LineReader::Status status = ifs_.Next(&line);
      if (status == text::LineReader::kEnd) return true;
      if (status == text::LineReader::kFailed || !ParseSpecLine(line, &sector)) return false;
      handler->AddSpec(sector, line.c_str() + kSpecNameAt);
    }
  }

 private:
  static bool ReportNotOpen();

  text::LineReader ifs_;
};

}  // namespace filter

#endif
