// Blocks of the generated makefiles. A block is a first line (targets, a colon and
// prerequisites, or a variable line), its recipe lines, each written after one tab, and one
// empty line.
#ifndef OSTREL_JOBS_MAKEFILE_H_
#define OSTREL_JOBS_MAKEFILE_H_

#include <ostream>
#include <string>
#include <vector>

namespace jobs {

struct Block {
  std::string head;
  std::vector<std::string> recipe;  // without the leading tab
};

using Blocks = std::vector<Block>;

// Appends the blocks of more to blocks.
void Append(const Blocks& more, Blocks* blocks);

// Writes each block followed by its empty line.
void WriteBlocks(const Blocks& blocks, std::ostream& os);

// Writes "define NAME", the blocks with an empty line between two of them, "endef" and an
// empty line. Inside a macro body "$$" stands for the "$" the expanded rules see.
void WriteMacro(const std::string& name, const Blocks& blocks, std::ostream& os);

// Writes the lines and then one empty line.
void WriteLines(const std::vector<std::string>& lines, std::ostream& os);

// The recipe of a filter program: "PROGRAM < $< > $@", each "$" written as dollar ("$" in a
// rule, "$$" in a macro body).
std::string FilterRecipe(const std::string& program, const std::string& dollar);

// The files of a statement text's way to bytecode.
struct CompileNames {
  std::string transformed;  // assignment list of the transformer
  std::string sorted;       // ordered by dependency
  std::string tac;          // three-address code
  std::string bytecode;
};

// The four rules that compile the statement text input: the transformer, ostrel-sort,
// ostrel-tac and ostrel-bcc, each reading the file before it on standard input.
Blocks CompileRules(const std::string& input, const std::string& transformer,
                    const CompileNames& names, const std::string& dollar);

// CompileNames of a load rule: STEM.txt, STEM-sort.txt, STEM-tac.txt and STEM-bc.
CompileNames StemNames(const std::string& stem);

}  // namespace jobs

#endif
