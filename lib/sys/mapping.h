// A whole file mapped read-only, for readers that walk a file's bytes in place (history
// files, time-series lists and data). The mapping lives as long as the object.
#ifndef OSTREL_SYS_MAPPING_H_
#define OSTREL_SYS_MAPPING_H_

#include <cstddef>

namespace sys {

class Mapping {
 public:
  Mapping() = default;
  ~Mapping();
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  // Maps the file at path, replacing any earlier mapping. 0 on success, else the errno
  // value of the failed call (ENODEV for a file that cannot be mapped, such as a
  // directory or a pipe). An empty file succeeds with size 0 and no bytes: there is
  // nothing to map.
  int Map(const char* path);

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void Unmap();

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace sys

#endif
