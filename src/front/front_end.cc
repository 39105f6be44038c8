// The shared steps of the front ends.
#include "front/front_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "options.h"
#include "sys/write_all.h"
#include "system.h"

namespace front {

std::optional<int> UsageStatus(int argc, char** argv, const char* name) {
  if (argc != 2) return std::nullopt;
  std::cerr << "usage: " << name << std::endl;
  return IsHelpArgument(argv[1]) ? 0 : 1;
}

std::optional<std::string> ReadRequest(std::size_t limit) {
  std::string bytes(limit, '\0');
  std::size_t size = 0;
  // With a limit of 100, reads of 60 and 40 bytes end the loop without waiting for end of input;
  // an earlier end leaves size short, and the resize drops the unused zero bytes.
  while (size < limit) {
    ssize_t n = read(STDIN_FILENO, &bytes[size], limit - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  bytes.resize(size);
  return bytes;
}

bool WriteMakefile(const char* argv0, const char* name, const jobs::Blocks& blocks,
                   bool last_empty_line) {
  std::ostringstream os;
  jobs::WriteBlocks(blocks, os);
  std::string text = os.str();
  if (!last_empty_line && !text.empty()) text.pop_back();

  FILE* file = std::fopen(name, "w");
  if (!file) {
    std::perror(argv0);
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short fwrite; it
  // also flushes, so a full disk may show only here.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "failed to write %s\n", name);
    return false;
  }
  return true;
}

int CopyToNewFile(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) return errno;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (out < 0) {
    // Saved before close, which may overwrite errno.
    int error = errno;
    close(in);
    return error;
  }
  int error = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !sys::WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
      error = errno;
      break;
    }
    if (n == 0) break;
  }
  close(in);
  // A close failure counts only when the copy had none, so the first error is the one returned.
  if (close(out) != 0 && error == 0) error = errno;
  // Reached only once O_EXCL has let this call create the file, so a file that already existed is
  // not removed.
  if (error != 0) unlink(to.c_str());
  return error;
}

int RunMake(const std::string& command) {
  int status = RunSystem(command.c_str());
  // An exit status keeps only its low eight bits, so a negative value such as -256 would read as
  // success; 255 keeps it a failure.
  return status < 0 ? 255 : status;
}

}  // namespace front
