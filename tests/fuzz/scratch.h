// The fuzz targets' scratch files, for readers that take a path: one folder per process,
// in TMPDIR when it is set, else in /dev/shm where it can be made (so the files stay in
// memory), removed when the process ends normally.
#ifndef OSTREL_FUZZ_SCRATCH_H_
#define OSTREL_FUZZ_SCRATCH_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>

namespace fuzz {

// The path of name inside the scratch folder, which is made on the first call.
std::string ScratchPath(const char* name);

// Writes size bytes at data to ScratchPath(name), replacing the file; returns the path.
// A failure to write stops the process: no input can be tried without its file.
std::string WriteScratch(const char* name, const uint8_t* data, size_t size);

// The whole file at path; empty when it cannot be read.
std::string ReadWhole(const std::string& path);

// While it lives, what the process writes on standard output (through stdio and through
// std::cout) goes to memory, released when it ends.
class CaptureStdout {
 public:
  CaptureStdout();
  ~CaptureStdout();
  CaptureStdout(const CaptureStdout&) = delete;
  CaptureStdout& operator=(const CaptureStdout&) = delete;

 private:
  std::FILE* saved_;
  std::FILE* memory_;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::streambuf* saved_cout_;
  std::stringbuf cout_;
};

}  // namespace fuzz

#endif
