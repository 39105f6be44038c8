// Template expansion, the first pass after the model document has been read: every module
// occurrence of the expanded model becomes one row of scopes, and journals records which
// copy and which instance stand for which template module.
#ifndef OSTREL_BRANCH_H_
#define OSTREL_BRANCH_H_

#include <sqlite3.h>

#include <string>

// path is the model file (its bytes seed the UUIDs of the copies), db the open model
// database inside the loader's transaction. False after a message on standard error.
bool Branch(const std::string& path, sqlite3* db);

#endif
