// Writing one import database per import of a model database, running ostrel-importdump
// for the internal imports, and listing the imported modules' UUIDs on standard output.
#ifndef OSTREL_IMPORTS_IMPORT_DUMPER_H_
#define OSTREL_IMPORTS_IMPORT_DUMPER_H_

namespace imports {

// Walks the imports of the model database db_file in query order. For each import writes
// "<uuid>.db" in the current directory naming the imported model file and prints the UUID
// and a line feed. Returns the exit status: 0 when all imports were handled, 1 after a
// message, or the nonzero status of a failing ostrel-importdump.
int DumpAllImports(const char* db_file);

}  // namespace imports

#endif
