// Reading the instances of templates (the view joins) for template expansion.
#ifndef OSTREL_DB_INSTANCE_LOADER_H_
#define OSTREL_DB_INSTANCE_LOADER_H_

#include <sqlite3.h>

#include <map>
#include <string>

#include "db/column.h"

namespace db {

struct Instance {
  Instance(std::string uuid, std::string label)
      : uuid_(std::move(uuid)), label_(std::move(label)) {}
  Instance(Instance&&) = default;
  Instance& operator=(Instance&&) = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  std::string uuid_;   // the instance's UUID
  std::string label_;  // empty when the instance has none
};

// Instances by the module id of their template's root module; equal keys keep row order.
using InstanceMap = std::multimap<std::string, Instance>;

class InstanceLoader : SelectLoader {
 public:
  explicit InstanceLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM joins") {}

  // Reads every row into m. False after "ref-module-id for instance <uuid> is not found"
  // for an instance whose template or root module is missing, or after a failed step.
  bool Load(InstanceMap* m);
};

}  // namespace db

#endif
