// Writing the journal of template expansion: one (kind, uuid) row per call.
#ifndef OSTREL_DB_JOURNAL_DRIVER_H_
#define OSTREL_DB_JOURNAL_DRIVER_H_

#include <sqlite3.h>

#include <string>

#include "db/driver.h"

namespace db {

// The kinds of journal rows (the column indent).
enum JournalKind {
  kJournalRoot = 0,        // a template root with instances; ends its family
  kJournalDescendant = 1,  // a template module below that root
  kJournalInstance = 2,    // an instance of that root
  kJournalCopy = 3,        // the copy, inside an instance, of one descendant
};

class JournalDriver : InsertDriver {
 public:
  explicit JournalDriver(sqlite3* db) : InsertDriver(db, "INSERT INTO journals VALUES (?, ?)") {}

  // False after the bind or step message.
  bool Save(int indent, const std::string& uuid) {
    return Row().Int("indent", indent).Text("uuid", uuid).Insert();
  }
};

}  // namespace db

#endif
