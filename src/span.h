// Edge resolution to scopes, the second pass: the model's edges, instantiated for every
// instance of the templates they touch, become the rows of spans.
#ifndef OSTREL_SPAN_H_
#define OSTREL_SPAN_H_

#include <sqlite3.h>

// Reads edges and replays journals; false after a message on standard error. Duplicate
// edges print a warning and are kept once.
bool Span(sqlite3* db);

#endif
