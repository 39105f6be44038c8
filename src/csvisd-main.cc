// csvisd INPUT OUTPUT: a CSV table whose lines end with CR LF as an ISDF result file; the
// first line names the columns, each further line holds one step.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fail.h"
#include "isd/csvisd.h"
#include "isd/files.h"
#include "options.h"

namespace {

const char kUsage[] = "csvisd INPUT OUTPUT";

// INPUT mapped read-only for the whole run.
class Mapping {
 public:
  ~Mapping() {
    if (data_) munmap(const_cast<char*>(data_), size_);
  }

  // False after a message: a file that cannot be opened, is empty or cannot be mapped.
  bool Map(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
      std::fprintf(stderr, "could not open input file: %s\n", path);
      return false;
    }
    struct stat st;
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd);
    if (data == MAP_FAILED) {
      std::fprintf(stderr, "could not map input file: %s\n", path);
      return false;
    }
    data_ = static_cast<const char*>(data);
    size_ = static_cast<size_t>(st.st_size);
    madvise(data, size_, MADV_SEQUENTIAL);
    return true;
  }

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) ExitWithUsage(kUsage, IsHelpArgument(argv[1]) ? 0 : 1);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  const char* input = argv[1];
  const char* output = argv[2];

  if (!isd::DistinctFiles(input, output)) return 1;
  Mapping map;
  if (!map.Map(input)) return 1;
  isd::CsvTable table;
  if (!table.Read(map.data(), map.size())) return 1;

  // The buffer outlives the stream, whose destructor may still write through it.
  std::vector<char> buffer(1 << 16);
  std::ofstream os;
  os.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  os.open(output, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!os.is_open()) {
    std::perror(output);
    return 1;
  }
  if (!table.Write(&os)) return 1;
  os.close();
  if (!os) Fail(std::string("failed to write output file: ") + output);
  return 0;
}
