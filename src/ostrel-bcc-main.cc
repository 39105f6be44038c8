// ostrel-bcc: the bytecode assembler. Reads three-address code on standard input and
// writes the bytecode file on standard output; arguments are ignored.
#include <google/protobuf/stubs/common.h>

#include "bc/binary.h"
#include "grammar_filter.h"

int main() {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  RequestBinaryStdio();
  int result = RunGrammarFilter();
  google::protobuf::ShutdownProtobufLibrary();
  return result;
}
