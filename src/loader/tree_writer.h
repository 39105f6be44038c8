// The capsule tree: one trees row per capsule or functional unit reachable from a top-level
// one through capsulated_by, children before their parent, each subtree complete before its
// parent, siblings in document order, with its depth below the top-level module.
#ifndef OSTREL_LOADER_TREE_WRITER_H_
#define OSTREL_LOADER_TREE_WRITER_H_

#include <sqlite3.h>

#include <list>
#include <map>
#include <string>
#include <unordered_set>

#include "db/driver.h"

namespace loader {

class TreeWriter {
 public:
  // Prepares both statements; a failed prepare ends the program with status 1.
  explicit TreeWriter(sqlite3* db);
  TreeWriter(const TreeWriter&) = delete;
  TreeWriter& operator=(const TreeWriter&) = delete;

  // Writes the trees rows; false after a message.
  bool Write();

 private:
  // Writes the descendants of parent, then parent at level; a module id already walked is
  // not walked again.
  bool SaveDescendants(const std::string& parent, sqlite3_int64 level);
  bool SaveRow(const std::string& module_id, sqlite3_int64 level);

  db::Statement query_stmt_;
  db::Statement tree_stmt_;
  std::list<std::string> roots_;
  std::multimap<std::string, std::string> children_;
  std::unordered_set<std::string> reached_;  // the module ids walked so far
};

}  // namespace loader

#endif
