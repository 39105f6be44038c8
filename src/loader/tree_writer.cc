// Writing the capsule tree, walked depth first without recursion so that a deep capsulation
// chain cannot exhaust the stack.
#include "loader/tree_writer.h"

#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

namespace loader {

TreeWriter::TreeWriter(sqlite3* db)
    : query_stmt_(db,
                  "SELECT module_id, capsulated_by FROM modules WHERE type = 'capsule' OR "
                  "type = 'functional-unit'"),
      tree_stmt_(db, "INSERT INTO trees VALUES (?, ?)") {}

bool TreeWriter::Write() {
  bool stepped = db::EachRow(&query_stmt_, [this](sqlite3_stmt* stmt) {
    std::string module_id = db::ColumnText(stmt, 0);
    if (db::IsNull(stmt, 1)) {
      roots_.push_back(module_id);
    } else {
      children_.emplace(db::ColumnText(stmt, 1), module_id);
    }
    return true;
  });
  if (!stepped) return false;
  for (const std::string& root : roots_) {
    if (!SaveDescendants(root, 0)) return false;
  }
  return true;
}

bool TreeWriter::SaveDescendants(const std::string& parent, sqlite3_int64 level) {
  using Range = std::pair<std::multimap<std::string, std::string>::const_iterator,
                          std::multimap<std::string, std::string>::const_iterator>;
  struct Frame {
    const std::string* module_id;
    Range children;
  };
  // Each module id is walked once, where it is first reached. Ids repeat only in a faulty
  // document, and there walking a module again each time it is met could go round a
  // capsulation loop without end, or write exponentially many rows for modules repeated on
  // every level of a chain.
  if (!reached_.insert(parent).second) return true;
  std::vector<Frame> path{{&parent, children_.equal_range(parent)}};
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.children.first != top.children.second) {
      const std::string& child = top.children.first->second;
      ++top.children.first;
      if (reached_.insert(child).second) path.push_back({&child, children_.equal_range(child)});
      continue;
    }
    if (!SaveRow(*top.module_id, level + static_cast<sqlite3_int64>(path.size()) - 1))
      return false;
    path.pop_back();
  }
  return true;
}

bool TreeWriter::SaveRow(const std::string& module_id, sqlite3_int64 level) {
  return db::InsertRow(&tree_stmt_).Text("module_id", module_id).Int("level", level).Insert();
}

}  // namespace loader
