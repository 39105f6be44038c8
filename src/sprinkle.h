// Per-instance target values, the last pass: every target value of an instance goes to the
// copy of its target module made for that instance, into sprinkles.
#ifndef OSTREL_SPRINKLE_H_
#define OSTREL_SPRINKLE_H_

#include <sqlite3.h>

// False after a message on standard error.
bool Sprinkle(sqlite3* db);

#endif
