// The files of the result-file converters: an output that is a file or standard output and
// whose every byte is checked when it is closed, an input that is a file or standard input,
// and the refusal of an output that is the very file being read (which opening the output
// would truncate before it is read).
#ifndef OSTREL_ISD_FILES_H_
#define OSTREL_ISD_FILES_H_

#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace isd {

// False, after "input is the same file as the output: " and output on standard error, when
// output names the regular file that input names (standard input when input is empty).
bool DistinctFiles(const std::string& input, const std::string& output);

// Where a conversion writes: the file named by path, created or truncated for binary
// writing, or standard output when path is empty.
class Output {
 public:
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // False after "could not open output file: " and the path on standard error.
  bool Open(const std::string& path);
  std::ostream* stream() { return stream_; }
  // Flushes and closes the file (flushes standard output). False, after "failed to write
  // output file: " and the path, or "failed to write standard output", when any byte
  // written could not be stored.
  bool Close();

 private:
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  std::ofstream file_;
  std::ostream* stream_ = nullptr;
};

// What a conversion reads: the file named by path, opened for binary reading, or standard
// input as it stands when path is empty.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // False after "could not open input file: " and the path on standard error.
  bool Open(const std::string& path);
  std::istream* stream() { return stream_; }

 private:
  std::unique_ptr<char[]> buffer_;
  std::ifstream file_;
  std::istream* stream_ = nullptr;
};

// Runs convert from input to output, each a path or, when empty, the standard stream: the
// output is refused when it is the input, then opened, then the input. Returns convert's
// status (0, or nonzero after its message), or 1 after a message when a file cannot be
// opened or the output cannot be completed.
int RunConversion(const std::string& input, const std::string& output,
                  const std::function<int(std::istream*, std::ostream*)>& convert);

}  // namespace isd

#endif
