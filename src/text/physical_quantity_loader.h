// The physical-quantity file (name.txt, combine-name.txt, form.txt): one quantity a line,
// the module's UUID text in characters 1-36, the type letter s, t, v or x in character 38,
// then from character 40 the physical-quantity id, the name and optionally the capacity.
#ifndef OSTREL_TEXT_PHYSICAL_QUANTITY_LOADER_H_
#define OSTREL_TEXT_PHYSICAL_QUANTITY_LOADER_H_

#include <string>

#include <boost/uuid/uuid.hpp>

#include "text/line_reader.h"

namespace text {

// One line of the file.
struct PhysicalQuantityLine {
  boost::uuids::uuid uuid;  // the module
  char type;                // s, t, v or x
  int id;                   // 1 or more
  std::string name;
  double capacity;  // 0 when the line has none
};

// Parses line into *out. False after one line on standard error: "invalid line: ",
// "invalid type of physical-quantity: " or "invalid physical-quantity-id: " followed by the
// line, or "invalid UUID: " followed by its first 36 characters. The name is a word of one
// or more characters, so a line with an id and no name is an invalid line.
bool ParsePhysicalQuantityLine(const std::string& line, PhysicalQuantityLine* out);

class PhysicalQuantityLoader {
 public:
  // Opens path as text; a failure to open is reported by Load.
  explicit PhysicalQuantityLoader(const std::string& path) : ifs_(path) {}
  PhysicalQuantityLoader(const PhysicalQuantityLoader&) = delete;
  PhysicalQuantityLoader& operator=(const PhysicalQuantityLoader&) = delete;

  // Calls handler->Handle(uuid, type, id, name, capacity) for every line in file order;
  // Handle returns false to stop. False after a message: "failed to open physical-quantity
  // file", a line that does not parse or is too long (LineReader), or when Handle returned
  // false.
  template <class Handler>
  bool Load(Handler* handler) {
    if (!ifs_.is_open()) return ReportNotOpen();
    std::string line;
    PhysicalQuantityLine pq;
    for (;;) {
      LineReader::Status status = ifs_.Next(&line);
      if (status == LineReader::kEnd) return true;
      if (status == LineReader::kFailed || !ParsePhysicalQuantityLine(line, &pq)) return false;
      if (!handler->Handle(pq.uuid, pq.type, pq.id, pq.name.c_str(), pq.capacity)) return false;
    }
  }

 private:
  static bool ReportNotOpen();

  LineReader ifs_;
};

}  // namespace text

#endif
