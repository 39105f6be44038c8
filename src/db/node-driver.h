// The scopes of an expanded model: one Node per concrete module occurrence, and the writer of
// the scopes table.
#ifndef OSTREL_DB_NODE_DRIVER_H_
#define OSTREL_DB_NODE_DRIVER_H_

#include <sqlite3.h>

#include <string>

#include "db/driver.h"

namespace db {

struct Node {
  // A module outside any template, or a pending template module: uuid and module are the id.
  Node(const std::string& module_id, unsigned level)
      : uuid_(module_id), module_id_(module_id), level_(level) {}
  Node(std::string uuid, std::string module_id, unsigned level, std::string label)
      : uuid_(std::move(uuid)), module_id_(std::move(module_id)), level_(level),
        label_(std::move(label)) {}
  Node(Node&&) = default;
  Node& operator=(Node&&) = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string uuid_;       // the scope's UUID
  std::string module_id_;  // the module whose definition the scope takes (space_id)
  unsigned level_;         // depth in the capsulation hierarchy
  std::string label_;      // the instance label, empty for none
};

class NodeDriver : InsertDriver {
 public:
  explicit NodeDriver(sqlite3* db) : InsertDriver(db, "INSERT INTO scopes VALUES (?, ?, ?)") {}

  // Writes uuid, space_id and label (NULL when empty). False after the bind or step message.
  bool Save(const Node& node) {
    return Row()
        .Text("uuid", node.uuid_)
        .Text("space_id", node.module_id_)
        .TextOrNull("label", node.label_)
        .Insert();
  }
};

}  // namespace db

#endif
