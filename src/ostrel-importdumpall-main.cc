// ostrel-importdumpall DB: an import database per import of the model database, and the
// imported modules' UUIDs on standard output.
#include "imports/import_dumper.h"
#include "options.h"

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage("ostrel-importdumpall DB", 0);
  if (argc != 2) ExitWithUsage("ostrel-importdumpall DB", 1);
  return imports::DumpAllImports(argv[1]);
}
