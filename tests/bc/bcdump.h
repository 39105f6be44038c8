// Test helper: prints the records of a bytecode file as text, one record a line, so that
// tests can state exactly what was assembled.
#ifndef OSTREL_TESTS_BC_BCDUMP_H_
#define OSTREL_TESTS_BC_BCDUMP_H_

#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace testing_support {

// Writes one line per record:
//   Header nol: 1 nos: 1
//   SectionHeader id: 00112233-4455-6677-8899-aabbccddeeff nob: 1
//   BlockHeader name: "%x#0" nod: 1 noc: 2
//   Code 0 type: kLoadi loadi { a: 0 v: 1 }
// (a Code line carries the code's index within its block). False, with the reason in
// *error, when the file breaks the record order: a record missing or unreadable, counts
// that do not add up, a branch target outside its block, or bytes after the last code.
bool DumpBytecode(std::istream& in, std::ostream& out, std::string* error);

// The dump of bytes, with "error: " and the reason as the last line when it is invalid.
std::string DumpBytecode(const std::string& bytes);

// Runs every block of a bytecode file once, in file order, over *variables (name to
// value): a load reads a variable, a store writes one, the operations compute as the
// engine does. A reference for what compiled code computes, not the engine. False, with
// the reason in *error, for a file that does not decode, a variable that is not there, a
// lookback, time-series lookup or random variate (which need the engine's state), or a
// block that runs too long.
bool RunBytecode(const std::string& bytes, std::map<std::string, double>* variables,
                 std::string* error);

}  // namespace testing_support

#endif
