// Fuzz target sedml: the SED-ML reader. A tree read whole (0) is written; when it has a sedML
// element it must read back whole from what was written, and the rewrite of that second tree
// must give the very same bytes. A difference stops the run as a finding. (A tree without a
// sedML element is written as the XML declaration alone, which is no document to read back;
// the partial tree of a failed read is only destroyed, since the writer takes the missing
// parts it may have, such as a dataGenerator's math, for a caller's programming error.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "sedio/document.h"

namespace {

// Reads path into a new document; its result in *result.
sedml_document* Read(const std::string& path, int* result) {
  sedml_document* document = sedml_create_document();
  if (!document) std::abort();
  *result = sedml_read_file(path.c_str(), nullptr, document);
  return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzz::WriteScratch("input.xml", data, size);
  std::string first = fuzz::ScratchPath("first.xml");
  std::string second = fuzz::ScratchPath("second.xml");
  int result;
  sedml_document* document = Read(input, &result);
  if (result != 0) {
    sedml_destroy_document(document);
    return 0;
  }
  int written = sedml_write_file(first.c_str(), document);
  bool rooted = document->sedml != nullptr;
  sedml_destroy_document(document);
  if (written < 0 || !rooted) return 0;

  int reread_result;
  sedml_document* reread = Read(first, &reread_result);
  if (reread_result != 0) {
    std::fprintf(stderr, "a tree read whole was written into a document read with %d\n",
                 reread_result);
    std::abort();
  }
  int rewritten = sedml_write_file(second.c_str(), reread);
  sedml_destroy_document(reread);
  if (rewritten < 0) {
    std::fprintf(stderr, "a reread tree could not be written: %d\n", rewritten);
    std::abort();
  }
  if (fuzz::ReadWhole(first) != fuzz::ReadWhole(second)) {
    std::fprintf(stderr, "the rewrite of a reread tree differs from the first write\n");
    std::abort();
  }
  return 0;
}
