// The passes of isdtrim: the constant columns of an ISDF result file (those whose 8 bytes
// are the same in every step), and the file written without them.
#ifndef OSTREL_ISD_ISDTRIM_H_
#define OSTREL_ISD_ISDTRIM_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace isd {

// Ascending indices of the constant columns.
typedef std::vector<uint32_t> ConstantColumns;

// Finds the constant columns of the file on is: every column of a file without steps, else
// those whose bytes in every step equal the first step's. Stops reading as soon as no
// column is left. The blocks' entries are checked on the way, so that a damaged column
// count fails here instead of sizing the list. False after one line on standard error;
// path names the file in "failed to read data: ".
bool FindConstantColumns(std::istream* is, const std::string& path, uint32_t* num_objs,
                         ConstantColumns* cv);

// Writes the file on is to os without the columns cv: the input's header with its
// timestamp, for the kept columns and without a comment, the kept entries and the kept
// values of each step. 0, or 1 after one line on standard error.
int WriteTrimmed(std::istream* is, const ConstantColumns& cv, std::ostream* os);

}  // namespace isd

#endif
