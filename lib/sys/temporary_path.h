// Unique temporary files: a name in a directory (the system's temporary directory unless
// given) beginning with a prefix, made and created at once, so that no other file (a link
// planted under a guessed name) is ever opened under it.
#ifndef OSTREL_SYS_TEMPORARY_PATH_H_
#define OSTREL_SYS_TEMPORARY_PATH_H_

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace sys {

// The system's temporary directory: TMPDIR when it is set and not empty, else /tmp.
std::string TemporaryDirectory();

class TemporaryPath {
 public:
  TemporaryPath() = default;
  explicit TemporaryPath(std::string name) : name_(std::move(name)) {}
  TemporaryPath(std::string name, std::string directory)
      : name_(std::move(name)), directory_(std::move(directory)) {}

  // Creates a new empty file, readable and writable by its owner only, and returns its
  // name; none after "could not generate temporary name" on standard error.
  std::optional<std::string> Touch() const;

  // None at once when size is 0. Otherwise a new file as Touch makes it, holding the size
  // bytes of data; on failure ("could not write to file: " and the name on standard error)
  // the file is removed and none returned.
  std::optional<std::string> Create(const void* data, std::size_t size) const;

 private:
  // Creates the file and returns its open descriptor, or -1 after the message.
  int Make(std::string* path) const;

  std::string name_;       // prefix of the file names
  std::string directory_;  // empty: the system's temporary directory
};

}  // namespace sys

#endif
