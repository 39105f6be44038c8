// ostrel-open: loads a model without simulating it. The client starts it with no arguments
// in an empty job directory and writes the model file name on its standard input; it stores
// the name in the database model, writes open.mk and runs the make program on it, which
// leaves the load products the client reads (nc, overwrite, param, unitoftime, var, as far
// as the model's language has them).
#include <string>

#include "bc/binary.h"
#include "database.h"
#include "fail.h"
#include "front/front_end.h"
#include "front/makefiles.h"

int main(int argc, char** argv) {
  if (std::optional<int> status = front::UsageStatus(argc, argv, "ostrel-open")) return *status;
  RequestBinaryStdio();

  // The name ends at the first NUL byte or at the end of the input. One byte more than the
  // longest stored name tells a longer name, which a shorter read would cut into another.
  std::optional<std::string> bytes = front::ReadRequest(kMaxStoredName + 1);
  if (!bytes || bytes->empty()) Fail("failed to read model file name");
  std::string name = bytes->substr(0, bytes->find('\0'));
  if (name.size() > static_cast<std::size_t>(kMaxStoredName)) {
    Fail("failed to read model file name: longer than 1023 bytes");
  }
  if (!SaveModelFile("model", name.c_str())) return 1;
  if (!front::WriteMakefile(argv[0], "open.mk", front::OpenMakefile())) return 1;
  return front::RunMake("ostrel-make -j -f open.mk");
}
