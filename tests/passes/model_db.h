// The model database of the pass tests, a fresh in-memory one (input rows inserted with SQL,
// output tables read back as text rows, BLOBs as lower-case hexadecimal), and the UUIDs the
// tests name.
#ifndef OSTREL_TESTS_PASSES_MODEL_DB_H_
#define OSTREL_TESTS_PASSES_MODEL_DB_H_

#include <string>

#include "support/model_db.h"

namespace passes_test {

using testing_support::ModelDb;

// A UUID text whose last twelve digits are n in hexadecimal: 00000000-0000-4000-8000-00000000000n.
std::string U(unsigned n);
// The same UUID as 32 hexadecimal digits, as ModelDb::Rows prints a 16-byte BLOB.
std::string Hex(unsigned n);

}  // namespace passes_test

#endif
