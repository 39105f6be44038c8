// Opening and closing the converters' files.
#include "isd/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace isd {

namespace {

// Large enough that a step's line or a step's values go out in few system calls.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

bool DistinctFiles(const std::string& input, const std::string& output) {
  struct stat in, out;
  int got = input.empty() ? fstat(STDIN_FILENO, &in) : stat(input.c_str(), &in);
  // A failed stat counts as distinct: an output that does not exist yet cannot be the input, and
  // Input::Open reports an input that cannot be opened.
  if (got != 0 || stat(output.c_str(), &out) != 0) return true;
  // Device and inode identify the file, so a link or another spelling of the path is caught too.
  // Devices and pipes pass, as truncation does not empty them.
  if (!S_ISREG(in.st_mode) || in.st_dev != out.st_dev || in.st_ino != out.st_ino) return true;
  std::fprintf(stderr, "input is the same file as the output: %s\n", output.c_str());
  return false;
}

bool Output::Open(const std::string& path) {
  path_ = path;
  if (path.empty()) {
    stream_ = &std::cout;
    return true;
  }
  buffer_.reset(new char[kBufferSize]);
  // The buffer is installed before open, because pubsetbuf on an open file may have no effect.
  file_.rdbuf()->pubsetbuf(buffer_.get(), kBufferSize);
  file_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!file_.is_open()) {
    std::fprintf(stderr, "could not open output file: %s\n", path.c_str());
    return false;
  }
  stream_ = &file_;
  return true;
}

bool Output::Close() {
  if (path_.empty()) {
    std::cout.flush();
    // A failure may show in std::cout, in this last fflush, or in stdout's error flag from an
    // earlier write.
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "failed to write standard output\n");
    return false;
  }
  // close writes out what is still buffered and sets failbit on failure; an earlier write's error
  // is still set, so one test covers both.
  file_.close();
  if (file_) return true;
  std::fprintf(stderr, "failed to write output file: %s\n", path_.c_str());
  return false;
}

bool Input::Open(const std::string& path) {
  if (path.empty()) {
    stream_ = &std::cin;
    return true;
  }
  buffer_.reset(new char[kBufferSize]);
  file_.rdbuf()->pubsetbuf(buffer_.get(), kBufferSize);
  file_.open(path, std::ios::in | std::ios::binary);
  if (!file_.is_open()) {
    std::fprintf(stderr, "could not open input file: %s\n", path.c_str());
    return false;
  }
  stream_ = &file_;
  return true;
}

int RunConversion(const std::string& input, const std::string& output,
                  const std::function<int(std::istream*, std::ostream*)>& convert) {
  if (!output.empty() && !DistinctFiles(input, output)) return 1;
  Output out;
  if (!out.Open(output)) return 1;
  Input in;
  if (!in.Open(input)) return 1;
  int status = convert(in.stream(), out.stream());
  // The output is closed even after a failed conversion; a failed close turns status 0 into 1.
  if (!out.Close()) status = 1;
  return status;
}

}  // namespace isd
