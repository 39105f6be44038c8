// Scanner helpers shared by the grammar-based filters.
#include "cas/scan.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fail.h"

namespace cas {

bool ScanInteger(const char* text, int* value) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // strtoll flags only values beyond long long, so 2147483648 converts without an error and is
  // caught by the INT_MAX comparison; the end tests refuse text without digits or with characters
  // after them.
  if (errno == ERANGE || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX) {
    std::fflush(stdout);
    std::fprintf(stderr, "integer literal out of range: %s\n", text);
    return false;
  }
  *value = static_cast<int>(v);
  return true;
}

long ReadLines(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, buffer + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    // Only the new bytes are searched, since a line feed in earlier ones would have ended the
    // loop.
    bool line_end = std::memchr(buffer + got, '\n', static_cast<size_t>(n)) != nullptr;
    got += static_cast<size_t>(n);
    if (line_end) break;
  }
  return static_cast<long>(got);
}

void ReportUnexpectedInput(const char* text) {
  std::fflush(stdout);
  std::fprintf(stderr, "unexpeced input: %s\n", text);
}

void FinishOutput() {
  // ferror also catches a write that failed earlier in the run, which a final successful flush
  // would not show.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    Fail("failed to write standard output", 1);
}

}  // namespace cas
