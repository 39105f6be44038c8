// Scratch files of the fuzz targets.
#include "scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <boost/filesystem/operations.hpp>

namespace fuzz {

namespace {

std::string folder;

void RemoveFolder() {
  boost::system::error_code ignored;
  boost::filesystem::remove_all(folder, ignored);
}

const std::string& Folder() {
  if (!folder.empty()) return folder;
  // TMPDIR when the caller names one (the fuzzing scripts do, and remove it afterwards,
  // so that a process killed by a finding leaves nothing behind), else memory, else /tmp.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/dev/shm";
  if (access(base.c_str(), W_OK) != 0) base = "/tmp";
  std::string pattern = base + "/ostrel-fuzz-XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    std::perror(pattern.c_str());
    std::abort();
  }
  folder = pattern;
  std::atexit(RemoveFolder);
  return folder;
}

}  // namespace

std::string ScratchPath(const char* name) { return Folder() + "/" + name; }

std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
  std::string path = ScratchPath(name);
  std::ofstream os(path, std::ios::binary | std::ios::trunc);
  os.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  os.close();
  if (!os) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream is(path, std::ios::binary);
  std::ostringstream os;
  os << is.rdbuf();
  return os.str();
}

// stdout is an assignable object in the C library here, which lets the output of printf
// and puts go to a memory stream for a while.
CaptureStdout::CaptureStdout() : saved_(stdout), saved_cout_(std::cout.rdbuf()) {
  std::fflush(stdout);
  memory_ = open_memstream(&buffer_, &size_);
  if (!memory_) {
    std::perror("open_memstream");
    std::abort();
  }
  stdout = memory_;
  std::cout.rdbuf(&cout_);
}

CaptureStdout::~CaptureStdout() {
  std::cout.rdbuf(saved_cout_);
  stdout = saved_;
  std::fclose(memory_);
  std::free(buffer_);
}

}  // namespace fuzz
