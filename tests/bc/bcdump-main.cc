// bcdump < FILE: prints a bytecode file's records as text (a helper for tests and for
// looking at what the assembler wrote); exits with 1 when the file is not valid bytecode.
#include <iostream>
#include <string>

#include "bc/bcdump.h"

int main() {
  std::string error;
  if (!testing_support::DumpBytecode(std::cin, std::cout, &error)) {
    std::cout.flush();
    std::cerr << "error: " << error << '\n';
    return 1;
  }
  return 0;
}
