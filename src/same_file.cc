// Comparing files by device and inode.
#include "same_file.h"

#include <cstdio>

// stat follows symbolic links, so a link is compared by its target; a missing path gives false.
bool IsSameFile(const char* path, const struct stat& output) {
  struct stat st;
  return stat(path, &st) == 0 && st.st_dev == output.st_dev && st.st_ino == output.st_ino;
}

bool InputIsOutput(const char* input, const struct stat& output) {
  if (!IsSameFile(input, output)) return false;
  std::fprintf(stderr, "input is the same file as the output: %s\n", input);
  return true;
}

// When the output does not exist yet, no input can be it, and nothing is printed.
bool InputIsOutput(const char* input, const char* output) {
  struct stat st;
  return stat(output, &st) == 0 && InputIsOutput(input, st);
}
