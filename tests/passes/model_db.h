// A fresh in-memory model database for the pass tests: input rows are inserted with SQL, and
// output tables are read back as text rows (columns joined by '|', NULL as "NULL", BLOBs as
// lower-case hexadecimal).
#ifndef OSTREL_TESTS_PASSES_MODEL_DB_H_
#define OSTREL_TESTS_PASSES_MODEL_DB_H_

#include <sqlite3.h>

#include <string>
#include <vector>

namespace passes_test {

class ModelDb {
 public:
  ModelDb();
  ~ModelDb();
  ModelDb(const ModelDb&) = delete;
  ModelDb& operator=(const ModelDb&) = delete;

  sqlite3* get() const { return db_; }

  // Runs sql; a failure fails the test.
  void Exec(const std::string& sql) const;
  std::vector<std::string> Rows(const std::string& sql) const;

 private:
  sqlite3* db_ = nullptr;
};

// A UUID text whose last twelve digits are n in hexadecimal: 00000000-0000-4000-8000-00000000000n.
std::string U(unsigned n);
// The same UUID as 32 hexadecimal digits, as ModelDb::Rows prints a 16-byte BLOB.
std::string Hex(unsigned n);

}  // namespace passes_test

#endif
