// Names that stand in a task database and in the texts made from it: the swept parameters'
// names, which become column names of the table enum, quantity names of form.txt and
// variable names of the generated statement text, and the nil UUID of the generated
// parameter-set model.
#ifndef OSTREL_WORKSPACE_NAMES_H_
#define OSTREL_WORKSPACE_NAMES_H_

#include <cstddef>
#include <string>

namespace workspace {

// The one module of the generated parameter-set model.
constexpr char kNilUuidText[] = "00000000-0000-0000-0000-000000000000";

// The longest parameter name: a form.txt line "<UUID> s <id> <name>" with an id of up to
// ten digits stays within the 1023 characters of a physical-quantity file line.
constexpr std::size_t kMaxParameterNameSize = 1023 - (36 + 3 + 10 + 1);

// True when name is an identifier, [A-Za-z_][A-Za-z0-9_]*, of at most
// kMaxParameterNameSize characters: such a name reads the same as an SQL column name, a
// form.txt word and a variable of statement text. The names SQLite gives the row id
// (rowid, oid, _rowid_, in any case) are refused too: a column of enum so named would take
// their place, and a job would read another combination's values, or none.
bool IsParameterName(const std::string& name);

// The message line for a name IsParameterName refuses: "invalid name of <parameter>: " and
// the name.
std::string InvalidParameterName(const std::string& name);

// name as an SQL identifier in double quotes, a double quote in it doubled.
std::string QuoteIdentifier(const std::string& name);

// "FILE:LINE" of a call in this program's sources, FILE without its directories, for the
// messages that name where a database call failed.
std::string SourceLocation(const char* file, int line);

}  // namespace workspace

#endif
