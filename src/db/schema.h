// The model database: the 26 tables and 4 views that the loader creates and every later step
// reads. Column order is part of the interface (several readers use SELECT *).
#ifndef OSTREL_DB_SCHEMA_H_
#define OSTREL_DB_SCHEMA_H_

#include <sqlite3.h>

#include <cstddef>

namespace db {

// One object of the model database and the statement that creates it.
struct SchemaObject {
  bool is_view;
  const char* name;
  const char* sql;
};

// The objects in creation order.
extern const SchemaObject kModelSchema[];
extern const std::size_t kModelSchemaSize;

// Executes the CREATE statements in their order on db (inside the caller's transaction; the
// statements use IF NOT EXISTS). On the first failure prints "failed to create table " (or
// "failed to create view "), the object's name, ": " and the SQLite result code, and returns
// false without running the rest.
bool CreateModelSchema(sqlite3* db);

}  // namespace db

#endif
