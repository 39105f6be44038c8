// The count of isdcount: the number of columns and the number of steps of an ISDF result
// file, on one line, or the number of columns alone.
#ifndef OSTREL_ISD_ISDCOUNT_H_
#define OSTREL_ISD_ISDCOUNT_H_

#include <istream>
#include <ostream>

namespace isd {

// Reads the ISDF file on is and writes "<columns> <steps>" and a line feed to os, or with
// columns_only the number of columns alone (the blocks and steps unread). 0, or 1 after one
// line on standard error.
int CountSteps(bool columns_only, std::istream* is, std::ostream* os);

}  // namespace isd

#endif
