// Replaying the journal of template expansion family by family: the copies of an instance
// gather until that instance's row, the template descendants of a family until its root's
// row, which hands the whole family on and starts the next one.
#ifndef OSTREL_DB_JOURNAL_FAMILIES_H_
#define OSTREL_DB_JOURNAL_FAMILIES_H_

#include <sqlite3.h>

#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "db/journal-driver.h"

namespace db {

// Id is the pass's form of a journal UUID: ordered, and printed with operator<<.
template <typename Id>
class JournalFamilies {
 public:
  // The instances of a family, each with its copies in journal order.
  using InstanceMap = std::map<Id, std::vector<Id>>;

  // Takes one journals row. A root row calls close(root, descendants, instances), returns
  // its result and forgets the family. False after "duplicate instance id: " and the id, or
  // "invalid indent of journal: " and the indent.
  template <typename Close>
  bool Row(sqlite3_int64 indent, const Id& id, Close close) {
    switch (indent) {
      case kJournalCopy:
        copies_.push_back(id);
        return true;
      case kJournalInstance:
        if (!instances_.emplace(id, std::move(copies_)).second) {
          std::cerr << "duplicate instance id: " << id << std::endl;
          return false;
        }
        copies_.clear();
        return true;
      case kJournalDescendant:
        descendants_.push_back(id);
        return true;
      case kJournalRoot: {
        bool closed = close(id, descendants_, instances_);
        instances_.clear();
        descendants_.clear();
        return closed;
      }
      default:
        std::cerr << "invalid indent of journal: " << indent << std::endl;
        return false;
    }
  }

 private:
  std::vector<Id> copies_;       // copies since the last instance row
  InstanceMap instances_;        // the instances of the family so far
  std::vector<Id> descendants_;  // descendants since the last root row
};

}  // namespace db

#endif
