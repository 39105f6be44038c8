// Per-instance target values: the targets and the journal are read whole, then every target
// is written under the copy that the journal pairs with its module and instance.
#include "sprinkle.h"

#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>  // operator<< of the journal families' messages

#include "db/column.h"
#include "db/journal-families.h"
#include "db/journal-loader.h"
#include "db/sprinkle-driver.h"
#include "db/target-loader.h"

namespace {

using boost::uuids::uuid;
using UuidPair = std::pair<uuid, uuid>;
// (target module, instance) -> pq_id -> value
using TargetMap = std::map<UuidPair, std::map<int, double>>;
// (template descendant, instance) -> the instance's copy of the descendant
using JournalMap = std::map<UuidPair, uuid>;

struct TargetHandler {
  TargetMap* tm_;
  bool Handle(const uuid& module, const uuid& instance, int pq_id, double value) {
    // For one module, instance and physical quantity the first row wins.
    (*tm_)[UuidPair(module, instance)].emplace(pq_id, value);
    return true;
  }
};

class JournalHandler {
 public:
  explicit JournalHandler(JournalMap* jm) : jm_(jm) {}

  bool Handle(sqlite3_int64 indent, const char* text, int size) {
    uuid u;
    if (!db::ParseUuid(text, size, &u)) return false;
    return families_.Row(indent, u,
                         [this](const uuid& root, const std::vector<uuid>& templates,
                                const Families::InstanceMap& instances) {
                           return CloseFamily(root, templates, instances);
                         });
  }

 private:
  using Families = db::JournalFamilies<uuid>;

  bool CloseFamily(const uuid& root, const std::vector<uuid>& templates,
                   const Families::InstanceMap& instances) {
    const std::size_t n = templates.size();
    for (const auto& entry : instances) {
      const std::vector<uuid>& copies = entry.second;
      if (copies.size() != n) {
        std::cerr << "mismatch of numbers of template/instance: " << UuidText(root) << std::endl;
        return false;
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (!jm_->emplace(UuidPair(templates[i], entry.first), copies[i]).second) {
          std::cerr << "duplicate template/instance: " << UuidText(templates[i]) << '/'
                    << UuidText(entry.first) << std::endl;
          return false;
        }
      }
    }
    return true;
  }

  JournalMap* jm_;
  Families families_;
};

}  // namespace

bool Sprinkle(sqlite3* db) {
  TargetMap targets;
  {
    db::TargetLoader loader(db);
    TargetHandler handler{&targets};
    if (!loader.Load(&handler)) return false;
  }
  JournalMap journal;
  {
    db::JournalLoader loader(db);
    JournalHandler handler(&journal);
    if (!loader.Load(&handler)) return false;
  }
  db::SprinkleDriver driver(db);
  for (const auto& target : targets) {
    const UuidPair& key = target.first;
    auto copy = journal.find(key);
    if (copy == journal.end()) {
      std::cerr << "unknown template/instance: " << UuidText(key.first) << '/'
                << UuidText(key.second) << std::endl;
      return false;
    }
    for (const auto& value : target.second)
      if (!driver.Save(key.first, copy->second, value.first, value.second)) return false;
  }
  return true;
}
