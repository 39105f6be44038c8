// Temporary files made with mkstemp.
#include "sys/temporary_path.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sys/write_all.h"

namespace sys {

// Names and creates unique files through mkstemp, which Touch leaves empty and Create fills with
// data.
std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

int TemporaryPath::Make(std::string* path) const {
  std::string pattern = directory_.empty() ? TemporaryDirectory() : directory_;
  // Name "a" in "/tmp" gives the pattern "/tmp/aXXXXXX".
  if (pattern.back() != '/') pattern += '/';
  pattern += name_ + "XXXXXX";
  // mkstemp replaces the six X characters in place, so it needs a writable, terminated copy; the
  // final name is read back from it.
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  int fd = mkstemp(text.data());
  if (fd < 0) {
    std::fprintf(stderr, "could not generate temporary name\n");
    return -1;
  }
  path->assign(text.data());
  return fd;
}

std::optional<std::string> TemporaryPath::Touch() const {
  std::string path;
  int fd = Make(&path);
  if (fd < 0) return std::nullopt;
  close(fd);
  return path;
}

std::optional<std::string> TemporaryPath::Create(const void* data, std::size_t size) const {
  if (size == 0) return std::nullopt;
  std::string path;
  int fd = Make(&path);
  if (fd < 0) return std::nullopt;
  bool ok = WriteAll(fd, data, size);
  // close runs even after a failed write, and its own error counts too, since some write errors
  // surface only there.
  if (close(fd) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "could not write to file: %s\n", path.c_str());
    std::remove(path.c_str());
    return std::nullopt;
  }
  return path;
}

}  // namespace sys
