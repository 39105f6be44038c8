// Read-only mappings of whole files.
#include "sys/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace sys {

Mapping::~Mapping() { Unmap(); }

void Mapping::Unmap() {
  if (data_) munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

int Mapping::Map(const char* path) {
  Unmap();
  // Non-blocking, so that opening a FIFO does not wait for a writer; it cannot be mapped.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  }
  if (st.st_size == 0) {
    close(fd);
    return 0;
  }
  if (static_cast<uintmax_t>(st.st_size) > SIZE_MAX) {
    close(fd);
    return EFBIG;
  }
  void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  int error = errno;
  close(fd);
  if (data == MAP_FAILED) return error;
  data_ = static_cast<const char*>(data);
  size_ = static_cast<std::size_t>(st.st_size);
  return 0;
}

}  // namespace sys
