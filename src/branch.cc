// Template expansion: one scan over the trees rows (children before their parent) that
// copies the pending template modules below each template root with instances into every
// instance.
#include "branch.h"

#include <iostream>
#include <vector>

#include "db/driver.h"
#include "db/instance-loader.h"
#include "db/journal-driver.h"
#include "db/node-driver.h"
#include "db/column.h"
#include "uuidgen.h"

namespace {

using db::Instance;
using db::InstanceMap;
using db::Node;

// Copies the template root's descendants into each of its instances and writes the
// family's journal rows.
bool ExpandFamily(const std::string& root, unsigned level, std::vector<Node>* tmp,
                  InstanceMap* instances, UuidGenerator* gen, db::JournalDriver* journal,
                  std::vector<Node>* result) {
  // The descendants are the run of pending template modules deeper than the root at the
  // top of the stack.
  std::size_t first = tmp->size();
  while (first > 0 && (*tmp)[first - 1].level_ > level) --first;

  auto range = instances->equal_range(root);
  for (auto it = range.first; it != range.second; ++it) {
    const Instance& instance = it->second;
    for (std::size_t i = first; i < tmp->size(); ++i) {
      std::string uuid = (*gen)();
      const Node& p = (*tmp)[i];
      if (!journal->Save(db::kJournalCopy, uuid)) return false;
      result->emplace_back(std::move(uuid), p.module_id_, p.level_, instance.label_);
    }
    result->emplace_back(instance.uuid_, root, level, instance.label_);
    if (!journal->Save(db::kJournalInstance, instance.uuid_)) return false;
  }
  instances->erase(range.first, range.second);

  for (std::size_t i = first; i < tmp->size(); ++i)
    if (!journal->Save(db::kJournalDescendant, (*tmp)[i].module_id_)) return false;
  if (!journal->Save(db::kJournalRoot, root)) return false;
  tmp->erase(tmp->begin() + static_cast<std::ptrdiff_t>(first), tmp->end());
  return true;
}

}  // namespace

bool Branch(const std::string& path, sqlite3* db) {
  InstanceMap instances;
  {
    db::InstanceLoader loader(db);
    if (!loader.Load(&instances)) return false;
  }
  UuidGenerator gen(path);
  db::JournalDriver journal(db);

  std::vector<Node> result;
  std::vector<Node> tmp;  // pending template modules that no root has claimed yet
  {
    db::Statement scan(db,
                       "SELECT t.module_id, t.level, m.template_state FROM trees AS t "
                       "LEFT JOIN modules AS m ON t.module_id = m.module_id");
    bool scanned = db::EachRow(&scan, [&](sqlite3_stmt* s) {
      std::string module_id = db::ColumnText(s, 0);
      unsigned level = static_cast<unsigned>(sqlite3_column_int64(s, 1));
      if (db::ColumnText(s, 2) == "true") {
        if (instances.count(module_id) == 0) {
          tmp.emplace_back(module_id, level);
          return true;
        }
        return ExpandFamily(module_id, level, &tmp, &instances, &gen, &journal, &result);
      }
      // Pending template modules below an ordinary module belong to no template root
      // further on: a root's descendants are template modules all the way up to it.
      while (!tmp.empty() && tmp.back().level_ > level) tmp.pop_back();
      result.emplace_back(module_id, level);
      return true;
    });
    if (!scanned) return false;
  }

  if (!instances.empty()) {
    std::cerr << "the following instances miss their templates:\n";
    for (const auto& entry : instances)
      std::cerr << entry.first << ' ' << entry.second.uuid_ << '\n';
    std::cerr.flush();
    return false;
  }

  db::NodeDriver nodes(db);
  for (const Node& node : result)
    if (!nodes.Save(node)) return false;
  return true;
}
