// The per-import drivers of the SBML path: ostrel-sbmlall runs the SBML converter on each
// imported module into a temporary file, ostrel-combineall runs the combiner on each result.
#ifndef OSTREL_IMPORTS_DRIVERS_H_
#define OSTREL_IMPORTS_DRIVERS_H_

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace imports {

// The module UUIDs of importdumpall.txt, in file order.
using DumpVector = std::vector<std::string>;

// Reads importdumpall.txt: one UUID text per line.
class DumpLoader {
 public:
  explicit DumpLoader(const std::string& path);
  // False after a message ("failed to open dump file", "failed to read dump file",
  // "invalid line: ...").
  bool Load(DumpVector* uuids);

 private:
  std::ifstream ifs_;
};

// (UUID, path of the module's ODE-model text) pairs of sbmlall.txt, in file order.
using InputVector = std::vector<std::pair<std::string, std::string>>;

// The longest line of sbmlall.txt, in characters.
constexpr std::string::size_type kMaxInputLine = 291;

// Reads sbmlall.txt: UUID text, one character, then the path up to the end of the line.
class InputLoader {
 public:
  explicit InputLoader(const std::string& path);
  // False after a message ("failed to open input file", "failed to read input file",
  // "invalid line: ..." for a line shorter than 38 or longer than 291 characters or without
  // its UUID).
  bool Load(InputVector* pairs);

 private:
  std::ifstream ifs_;
};

// Creates or truncates path as an empty file. False after "failed to touch " and the path.
bool TouchFile(const std::string& path);

// The converter's command line for one module: its import database in, temp out.
std::string MakeSbmlCommand(const std::string& sbml, const std::string& uuid,
                            const std::string& temp);

// The combiner's command line for one module, reading its ODE-model text from temp.
// outputs are the name, value, function and ODE files.
std::string MakeCombineCommand(const std::string& combine, const std::string& uuid,
                               const std::string& db, const std::vector<std::string>& outputs,
                               const std::string& temp);

// ostrel-sbmlall: runs sbml for every UUID listed in input and prints "UUID PATH" per
// module. Returns the exit status (a failing child's status is passed on, and the
// temporary file it was writing is removed).
int RunSbmlAll(const std::string& input, const std::string& sbml);

// ostrel-combineall: empties the four outputs, then runs combine for every pair of input.
// Returns the exit status (a failing child's status is passed on).
int RunCombineAll(const std::string& input, const std::string& db,
                  const std::vector<std::string>& outputs, const std::string& combine);

}  // namespace imports

#endif
