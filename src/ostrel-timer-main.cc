// ostrel-timer: sets the time, end time and step slots of a layer (bytes 0-23) to the values
// given and passes every other byte through unchanged, from a file or standard input to
// standard output. Standard input is copied in chunks of kBufferSize bytes, so layers of any
// size pass; only the first chunk holds the slots.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "bc/binary.h"
#include "bc/index.h"
#include "fail.h"
#include "options.h"

namespace {

constexpr std::size_t kBufferSize = 1024;
// The four reserved slots: a layer is at least this long.
constexpr std::size_t kMinimumSize = bc::kOffsetBase * sizeof(double);

// The values given for time, end and dt, in slot order.
typedef std::optional<double> Values[3];

// Writes each given value over its slot at the head of bytes (at least kMinimumSize long).
void SetTime(const Values& values, char* bytes) {
  const int slots[3] = {bc::kIndexTime, bc::kIndexEnd, bc::kIndexDt};
  for (int i = 0; i < 3; ++i) {
    if (values[i]) std::memcpy(bytes + slots[i] * sizeof(double), &*values[i], sizeof(double));
  }
}

void CheckSize(std::size_t size) {
  if (size < kMinimumSize) Fail("too short input");
}

void Write(const char* bytes, std::size_t n) {
  if (std::fwrite(bytes, 1, n, stdout) != n) Fail("failed to write output");
}

// The whole file at once.
void TimeFile(const std::string& path, const Values& values) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("could not open file: " + path);
  if (fseeko(file, 0, SEEK_END) != 0) Fail("could not seek end of file: " + path);
  off_t end = ftello(file);
  if (end < 0) Fail("could not seek end of file: " + path);
  std::size_t size = static_cast<std::size_t>(end);
  CheckSize(size);
  if (fseeko(file, 0, SEEK_SET) != 0) Fail("could not seek beginning of file: " + path);
  // Grown with what the reads bring rather than sized from the end position, which a
  // directory or a device may give as any number.
  std::string bytes;
  constexpr std::size_t kPiece = 1 << 20;
  while (bytes.size() < size) {
    std::size_t old = bytes.size();
    bytes.resize(old + std::min(kPiece, size - old));
    if (std::fread(&bytes[old], 1, bytes.size() - old, file) != bytes.size() - old)
      Fail("could not read file: " + path);
  }
  std::fclose(file);  // only read: nothing of the output depends on the close
  SetTime(values, &bytes[0]);
  Write(bytes.data(), size);
}

// Standard input in chunks; fread fills each one until it is whole or the input ends.
void TimeStream(const Values& values) {
  char chunk[kBufferSize];
  std::size_t n = std::fread(chunk, 1, kBufferSize, stdin);
  if (n < kBufferSize && std::ferror(stdin)) Fail("failed to read input");
  CheckSize(n);
  SetTime(values, chunk);
  Write(chunk, n);
  while (n == kBufferSize) {
    n = std::fread(chunk, 1, kBufferSize, stdin);
    if (n < kBufferSize && std::ferror(stdin)) Fail("failed to read input");
    Write(chunk, n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RequestBinaryStdio();
  OptionsTable table(" [OPTIONS]");
  table.options().add_options()("time", po::value<double>(), "time")(
      "end", po::value<double>(), "end")("dt", po::value<double>(), "dt")(
      "input", po::value<std::string>(), "Input file name");
  table.positional().add("time", 1).add("end", 1).add("dt", 1).add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);

  Values values;
  const char* names[3] = {"time", "end", "dt"};
  for (int i = 0; i < 3; ++i) {
    if (vm.count(names[i])) values[i] = vm[names[i]].as<double>();
  }
  if (vm.count("input"))
    TimeFile(vm["input"].as<std::string>(), values);
  else
    TimeStream(values);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("failed to write standard output");
  return 0;
}
