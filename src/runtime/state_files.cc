// Data, status and control files of the engine.
#include "runtime/state_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace runtime {

namespace {

// Moves whole layers of doubles through stdio and exchanges single bytes with an outside client
// through raw descriptors. Both status writers share one in-place byte writer, whose result keeps
// open and write failures apart so that CreateStatusFile can word its message while Update stays
// silent. The control descriptor is held from Open until destruction, and StopRequested polls it.
enum class ByteWrite { kDone, kOpenFailed, kWriteFailed };

// Writes byte at offset 0 of the file at path, creating it when missing but never
// truncating it first, then cuts a longer regular file to that one byte.
ByteWrite WriteStatusByte(const std::string& path, uint8_t byte) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return ByteWrite::kOpenFailed;
  ssize_t n;
  do {
    n = pwrite(fd, &byte, 1, 0);
  } while (n < 0 && errno == EINTR);
  bool written = n == 1;
  struct stat st;
  // Only a regular file has a length to cut; a device or pipe skips this. The cut comes after the
  // write, so offset 0 holds the new byte throughout.
  if (written && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 1) {
    written = ftruncate(fd, 1) == 0;
  }
  if (close(fd) != 0) written = false;
  return written ? ByteWrite::kDone : ByteWrite::kWriteFailed;
}

}  // namespace

bool LoadData(const std::string& path, std::size_t layer_size, double* destination) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    std::cerr << "could not open " << path << std::endl;
    return false;
  }
  std::size_t n = std::fread(destination, sizeof(double), layer_size, file);
  std::fclose(file);
  // A short read leaves destination partly overwritten, so the caller must not use it after false.
  if (n < layer_size) {
    std::cerr << "missing or short input data" << std::endl;
    return false;
  }
  return true;
}

bool SaveData(const std::string& path, std::size_t layer_size, const double* source) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::cerr << "could not open " << path << std::endl;
    return false;
  }
  bool written =
      std::fwrite(source, sizeof(double), layer_size, file) == layer_size && std::fflush(file) == 0;
  if (std::fclose(file) != 0) written = false;
  if (!written) std::cerr << "failed to write output data" << std::endl;
  return written;
}

bool CreateStatusFile(const std::string& path) {
  switch (WriteStatusByte(path, 0)) {
    case ByteWrite::kDone: return true;
    case ByteWrite::kOpenFailed: std::cerr << "could not open " << path << std::endl; return false;
    case ByteWrite::kWriteFailed: break;
  }
  std::cerr << "failed to write byte to " << path << std::endl;
  return false;
}

bool StatusFile::Update(uint8_t percent) {
  // last_ starts at 0, the byte CreateStatusFile wrote, so a first Update(0) touches nothing.
  if (percent == last_) return true;
  // Set before the write: if writing 41 fails, another 41 returns true without a retry, and the
  // next attempt waits for a different percent.
  last_ = percent;
  return WriteStatusByte(path_, percent) == ByteWrite::kDone;
}

ControlFile::~ControlFile() {
  if (fd_ >= 0) close(fd_);
}

bool ControlFile::Open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  // Non-blocking, so that a FIFO given by mistake is refused instead of waited on.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  char byte;
  ssize_t n = fd_ < 0 ? -1 : pread(fd_, &byte, 1, 0);
  if (n == 1) return true;
  // Saved at once, since the stream output below may change errno.
  int error = errno;
  if (n < 0) {
    std::cerr << path << ": " << std::strerror(error) << std::endl;
  } else {
    std::cerr << "empty control file: " << path << std::endl;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return false;
}

bool ControlFile::StopRequested() const {
  char byte;
  // Reading at offset 0 leaves the file position alone, so every poll sees the current first byte.
  // It must be the value 1; the character '1' (49) does not stop the run.
  return fd_ >= 0 && pread(fd_, &byte, 1, 0) == 1 && byte == 1;
}

}  // namespace runtime
