// Fuzz targets rk4, euler, assign, event, tac and bcc: one grammar-based filter run
// in-process on the input as its standard input (a scratch file), its output in memory.
// The filters' generated parsers and scanners share their names, so each target links the
// grammar library of one program. After each run the scanner is reset; the parser starts
// afresh on every call and the filter releases its trees and blocks itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grammar_filter.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("input", data, size);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    std::perror(path.c_str());
    std::abort();
  }
  {
    fuzz::CaptureStdout capture;
    yyin = in;
    RunGrammarFilter();
    yylex_destroy();
  }
  std::fclose(in);
  return 0;
}
