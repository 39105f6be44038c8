// The fuzz targets' scratch files, for readers that take a path: one folder per process,
// in TMPDIR when it is set, else in /dev/shm where it can be made (so the files stay in
// memory), removed when the process ends normally.
#ifndef OSTREL_FUZZ_SCRATCH_H_
#define OSTREL_FUZZ_SCRATCH_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The path of name inside the scratch folder, which is made on the first call.
std::string ScratchPath(const char* name);

// Writes size bytes at data to ScratchPath(name), replacing the file; returns the path.
// A failure to write stops the process: no input can be tried without its file.
std::string WriteScratch(const char* name, const uint8_t* data, size_t size);

// The whole file at path; empty when it cannot be read.
std::string ReadWhole(const std::string& path);

}  // namespace fuzz

#endif
