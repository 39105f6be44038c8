// The conversion of isdcsv: an ISDF result file as a CSV table, one line of column names
// and units, then one line per step, every line ended by CR LF.
#ifndef OSTREL_ISD_ISDCSV_H_
#define OSTREL_ISD_ISDCSV_H_

#include <istream>
#include <ostream>
#include <string>

namespace isd {

// Reads the ISDF file on is and writes its CSV table to os. With a port (not empty), sends
// one-byte datagrams of the percentage of the input converted to that port on 127.0.0.1.
// 0, or 1 after one line on standard error.
int ConvertToCsv(const std::string& port, std::istream* is, std::ostream* os);

}  // namespace isd

#endif
