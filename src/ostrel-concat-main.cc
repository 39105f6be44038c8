// ostrel-concat: copies its input files, in order and byte for byte, into the output file
// named last; with the output alone it leaves an empty file. An input that is the output
// itself (the same device and inode, also through a link) is refused before anything is
// truncated, since copying a file onto itself would destroy it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "options.h"
#include "same_file.h"
#include "sys/write_all.h"

namespace {

constexpr size_t kBufferSize = 4096;

// Copies the file at path to out_fd. Returns false after printing why.
bool CopyInto(const char* path, int out_fd, const char* out_path, char* buffer) {
  int in = open(path, O_RDONLY);
  if (in < 0) {
    std::perror(path);
    return false;
  }
  for (;;) {
    ssize_t n = read(in, buffer, kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "failed to read from %s\n", path);
      close(in);
      return false;
    }
    if (n == 0) break;
    if (!sys::WriteAll(out_fd, buffer, static_cast<size_t>(n))) {
      std::fprintf(stderr, "failed to write into %s\n", out_path);
      close(in);
      return false;
    }
  }
  close(in);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) ExitWithUsage("ostrel-concat INPUT ... OUTPUT", 1);
  if (argc == 2 && IsHelpArgument(argv[1])) return 0;

  char* buffer = static_cast<char*>(std::malloc(kBufferSize));
  if (!buffer) {
    std::fprintf(stderr, "failed to malloc buffer\n");
    return 1;
  }

  // Open without truncating first, so that the inputs can be compared with the output.
  const char* out_path = argv[argc - 1];
  int out = open(out_path, O_WRONLY | O_CREAT, 0666);
  if (out < 0) {
    std::perror(out_path);
    std::free(buffer);
    return 1;
  }
  struct stat out_stat;
  if (fstat(out, &out_stat) != 0) {
    std::perror(out_path);
    close(out);
    std::free(buffer);
    return 1;
  }
  // Only a regular file can be destroyed by copying it onto itself, or truncated; a
  // device such as the null device is written as it is.
  bool regular = S_ISREG(out_stat.st_mode);
  for (int i = 1; regular && i < argc - 1; ++i) {
    if (InputIsOutput(argv[i], out_stat)) {
      close(out);
      std::free(buffer);
      return 1;
    }
  }
  if (regular && ftruncate(out, 0) != 0) {
    std::perror(out_path);
    close(out);
    std::free(buffer);
    return 1;
  }

  for (int i = 1; i < argc - 1; ++i) {
    if (!CopyInto(argv[i], out, out_path, buffer)) {
      close(out);
      std::free(buffer);
      return 1;
    }
  }
  std::free(buffer);
  if (close(out) != 0) {
    std::fprintf(stderr, "failed to write into %s\n", out_path);
    return 1;
  }
  return 0;
}
