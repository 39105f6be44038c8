// ostrel-run: simulates one model once. The client starts it with no arguments in an empty
// job directory and writes one serialized cli.RunOption on its standard input; it stores the
// model file name in the database model, copies the client's output selection to spec.txt,
// writes run.mk, runs the make program on it and copies the result file 0/isd of the single
// job 0 to the output file the request names.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <google/protobuf/stubs/logging.h>

#include "bc/binary.h"
#include "cli.pb.h"
#include "database.h"
#include "fail.h"
#include "front/front_end.h"
#include "front/makefiles.h"
#include "utf8path.h"

namespace {

// The longest request read; a longer one could parse and yet have lost fields.
constexpr std::size_t kMaxRequest = 8192;

// Ends the program when a file name of the request holds a NUL byte: the name the C-string
// helpers see would stop there and so name another file.
void CheckName(const char* field, const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    Fail(std::string("failed to parse the input: ") + field + " contains a NUL byte");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> status = front::UsageStatus(argc, argv, "ostrel-run")) return *status;
  RequestBinaryStdio();

  // One byte more than the limit tells a request that is too long.
  std::optional<std::string> bytes = front::ReadRequest(kMaxRequest + 1);
  if (!bytes || bytes->empty()) Fail("failed to read the input");
  if (bytes->size() > kMaxRequest) Fail("failed to read the input: longer than 8192 bytes");
  // The library's own log lines (a missing required field, a string that is not UTF-8 in a
  // debug build) would come before ours: a bad request gets one line.
  google::protobuf::SetLogHandler(nullptr);
  cli::RunOption option;
  if (!option.ParsePartialFromString(*bytes) || !option.IsInitialized()) {
    Fail("failed to parse the input");
  }
  CheckName("model_filename", option.model_filename());
  CheckName("output_filename", option.output_filename());
  if (option.has_spec_filename()) CheckName("spec_filename", option.spec_filename());

  const std::string output = GetPathFromUtf8(option.output_filename().c_str()).string();
  if (!SaveModelFile("model", option.model_filename().c_str())) return 1;

  if (option.has_spec_filename()) {
    const std::string spec = GetPathFromUtf8(option.spec_filename().c_str()).string();
    struct stat st;
    if (stat(spec.c_str(), &st) != 0) Fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) Fail("not a regular file: " + option.spec_filename());
    if (int error = front::CopyToNewFile(spec, "spec.txt")) {
      Fail("failed to copy " + option.spec_filename() + " to spec.txt: " +
           std::strerror(error));
    }
  }

  std::optional<int32_t> granularity;
  if (option.has_granularity()) granularity = option.granularity();
  if (!front::WriteMakefile(argv[0], "run.mk", front::RunMakefile(granularity))) return 1;
  if (int status = front::RunMake("ostrel-make -j -f run.mk")) return status;

  struct stat st;
  if (stat("0/isd", &st) != 0) Fail(std::string("failed to stat file: ") + std::strerror(errno));
  if (int error = front::CopyToNewFile("0/isd", output)) {
    Fail("failed to copy output to " + option.output_filename() + ": " + std::strerror(error));
  }
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
