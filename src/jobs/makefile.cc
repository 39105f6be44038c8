// Writing the blocks of the generated makefiles.
#include "jobs/makefile.h"

namespace jobs {

// The argument more must not be *blocks itself, because insert may not take a range from the
// vector it changes.
void Append(const Blocks& more, Blocks* blocks) {
  blocks->insert(blocks->end(), more.begin(), more.end());
}

namespace {

void WriteBlock(const Block& block, std::ostream& os) {
  os << block.head << '\n';
  // The tab is what makes a line a recipe line to make; a block with an empty recipe, such as a
  // variable line, is its head alone.
  for (const std::string& line : block.recipe) os << '\t' << line << '\n';
}

}  // namespace

void WriteBlocks(const Blocks& blocks, std::ostream& os) {
  for (const Block& block : blocks) {
    WriteBlock(block, os);
    os << '\n';
  }
}

void WriteMacro(const std::string& name, const Blocks& blocks, std::ostream& os) {
  os << "define " << name << '\n';
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The separator goes before each block but the first, so no empty line precedes endef.
    if (i > 0) os << '\n';
    WriteBlock(blocks[i], os);
  }
  os << "endef\n\n";
}

void WriteLines(const std::vector<std::string>& lines, std::ostream& os) {
  for (const std::string& line : lines) os << line << '\n';
  os << '\n';
}

// With "$$" and ostrel-sort this gives "ostrel-sort < $$< > $$@".
std::string FilterRecipe(const std::string& program, const std::string& dollar) {
  return program + " < " + dollar + "< > " + dollar + "@";
}

Blocks CompileRules(const std::string& input, const std::string& transformer,
                    const CompileNames& names, const std::string& dollar) {
  // Each rule's target is the next one's prerequisite, so asking for the bytecode runs all four in
  // order.
  return {
      {names.transformed + ": " + input, {FilterRecipe(transformer, dollar)}},
      {names.sorted + ": " + names.transformed, {FilterRecipe("ostrel-sort", dollar)}},
      {names.tac + ": " + names.sorted, {FilterRecipe("ostrel-tac", dollar)}},
      {names.bytecode + ": " + names.tac, {FilterRecipe("ostrel-bcc", dollar)}},
  };
}

// Other rules name these files literally, such as const-bc in the init rules and before-bc in the
// simulate macro, so a changed suffix must be changed there too.
CompileNames StemNames(const std::string& stem) {
  return {stem + ".txt", stem + "-sort.txt", stem + "-tac.txt", stem + "-bc"};
}

}  // namespace jobs
