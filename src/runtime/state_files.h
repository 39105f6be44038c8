// The engine's state files: the data file (one layer of little-endian doubles), the status
// file (one progress byte the outside client reads) and the control file (whose first byte
// 1 the outside client writes to stop the run).
#ifndef OSTREL_RUNTIME_STATE_FILES_H_
#define OSTREL_RUNTIME_STATE_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace runtime {

// Reads the first layer_size doubles of the file at path into destination; bytes after
// them are ignored. False after "could not open " and the path, or "missing or short input
// data", on standard error.
bool LoadData(const std::string& path, std::size_t layer_size, double* destination);

// Creates or truncates the file at path and writes the layer_size doubles of source. False
// after "could not open " and the path, or "failed to write output data" when any of them
// could not be written, flushed or closed.
bool SaveData(const std::string& path, std::size_t layer_size, const double* source);

// Makes the file at path hold the single byte 0. False after "could not open " and the
// path, or "failed to write byte to " and the path.
bool CreateStatusFile(const std::string& path);

// The status file while the loop runs: the progress percent, rewritten when it changes.
// The byte is written in place at offset 0 and a longer file then cut to that byte, so that
// a reader never finds the file empty.
class StatusFile {
 public:
  // The file holds 0 (CreateStatusFile).
  explicit StatusFile(std::string path) : path_(std::move(path)) {}

  // Writes percent unless it is the byte written last; remembers it either way. False
  // when the file could not be opened or written; the loop goes on regardless.
  bool Update(uint8_t percent);

 private:
  std::string path_;
  uint8_t last_ = 0;
};

// The control file, opened once before the loop and read at its first byte after every
// step. A client may rewrite it at any time, truncating it on the way.
class ControlFile {
 public:
  ControlFile() = default;
  ~ControlFile();
  ControlFile(const ControlFile&) = delete;
  ControlFile& operator=(const ControlFile&) = delete;

  // Opens the file. False, after one line on standard error, when it cannot be opened or
  // read (the path and the reason) or is empty ("empty control file: " and the path).
  bool Open(const std::string& path);

  // Whether the first byte is 1 now. A file found empty or unreadable for the moment (a
  // client rewriting it) lets the run continue.
  bool StopRequested() const;

 private:
  int fd_ = -1;
};

}  // namespace runtime

#endif
