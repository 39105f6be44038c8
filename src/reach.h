// Port-connection resolution, the third pass: for every input reference of every scope, the
// output port of the scope that feeds it, found by walking spans backwards, into reaches.
#ifndef OSTREL_REACH_H_
#define OSTREL_REACH_H_

#include <sqlite3.h>

// False after a message on standard error.
bool Reach(sqlite3* db);

#endif
