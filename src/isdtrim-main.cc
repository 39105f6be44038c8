// isdtrim [OPTIONS] PATH: an ISDF result file without its constant columns (those whose 8
// bytes are the same in every step), written over the input or to --output; with
// --columns the number of columns kept is printed.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "isd/files.h"
#include "isdf/reader.h"
#include "isdf/writer.h"
#include "options.h"
#include "sys/temporary_path.h"

namespace {

// Ascending indices of the constant columns.
typedef std::vector<uint32_t> ConstantColumns;

// A handler that only lets the reader check the entries of a block.
struct EntryCheck {
  void GetDescription(uint32_t, uint32_t, const char*) {}
  void GetUnit(uint32_t, uint32_t, const char*) {}
};

// Finds the constant columns of path: every column of a file without steps, else those
// whose bytes in every step equal the first step's. Stops reading as soon as no column is
// left. The blocks' entries are checked on the way, so that a damaged column count fails
// here instead of sizing the list.
bool ExtractConstantColumns(const std::string& path, uint32_t* num_objs, ConstantColumns* cv) {
  std::ifstream is(path, std::ios::binary);
  if (!is.is_open()) {
    std::fprintf(stderr, "could not open input file: %s\n", path.c_str());
    return false;
  }
  isdf::Reader reader;
  EntryCheck check;
  if (!reader.ReadHeader(&is) || !reader.SkipComment(&is) ||
      !reader.ReadDescriptions(&check, &is) || !reader.ReadUnits(&check, &is))
    return false;
  *num_objs = reader.num_objs();
  cv->clear();
  for (uint32_t i = 0; i < *num_objs; ++i) cv->push_back(i);
  if (*num_objs == 0) return true;
  const size_t length = size_t(*num_objs) * sizeof(double);
  std::vector<char> reference(length), step(length);
  is.read(reference.data(), static_cast<std::streamsize>(length));
  if (static_cast<size_t>(is.gcount()) < length) {
    if (is.gcount() == 0 && !is.bad()) return true;
    std::fprintf(stderr, "failed to read data: %s\n", path.c_str());
    return false;
  }
  while (!cv->empty()) {
    is.read(step.data(), static_cast<std::streamsize>(length));
    if (static_cast<size_t>(is.gcount()) < length) {
      if (is.gcount() == 0 && !is.bad()) return true;
      std::fprintf(stderr, "failed to read data: %s\n", path.c_str());
      return false;
    }
    size_t kept = 0;
    for (uint32_t i : *cv) {
      const size_t at = size_t(i) * sizeof(double);
      if (std::memcmp(reference.data() + at, step.data() + at, sizeof(double)) == 0)
        (*cv)[kept++] = i;
    }
    cv->resize(kept);
  }
  return true;
}

// The descriptions and units entries of the kept columns, length fields and texts.
class BlockFilter {
 public:
  explicit BlockFilter(const ConstantColumns& cv) : cv_(cv) {}

  void GetDescription(uint32_t i, uint32_t n, const char* text) {
    if (Kept(i, &next_desc_)) isdf::AppendEntry(text, n, &descriptions_);
  }
  void GetUnit(uint32_t i, uint32_t n, const char* text) {
    if (Kept(i, &next_unit_)) isdf::AppendEntry(text, n, &units_);
  }
  const std::string& descriptions() const { return descriptions_; }
  const std::string& units() const { return units_; }

 private:
  // Columns arrive in ascending order; next is the cursor into the constant list.
  bool Kept(uint32_t i, size_t* next) const {
    if (*next < cv_.size() && cv_[*next] == i) {
      ++*next;
      return false;
    }
    return true;
  }

  const ConstantColumns& cv_;
  size_t next_desc_ = 0, next_unit_ = 0;
  std::string descriptions_, units_;
};

// The reader's step handler: each step's kept values, written as one block.
class StepFilter {
 public:
  StepFilter(uint32_t num_objs, const ConstantColumns& cv, std::ostream* os)
      : os_(os), buf_(size_t(num_objs - cv.size()) * sizeof(double)) {
    size_t next = 0;
    for (uint32_t i = 0; i < num_objs; ++i) {
      if (next < cv.size() && cv[next] == i) {
        ++next;
      } else {
        kept_.push_back(i);
      }
    }
  }

  int GetStep(size_t, const char* buf) {
    if (buf_.empty()) return 1;
    char* p = buf_.data();
    for (uint32_t i : kept_) {
      std::memcpy(p, buf + size_t(i) * sizeof(double), sizeof(double));
      p += sizeof(double);
    }
    os_->write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    if (*os_) return 1;
    std::fprintf(stderr, "failed to write data\n");
    return 0;
  }

 private:
  std::ostream* os_;
  std::vector<uint32_t> kept_;
  std::vector<char> buf_;
};

// Writes the stripped file of path to os: 0, or 1 after a message.
int Filter(const std::string& path, const ConstantColumns& cv, std::ostream* os) {
  std::ifstream is(path, std::ios::binary);
  if (!is.is_open()) {
    std::fprintf(stderr, "could not open file: %s\n", path.c_str());
    return 1;
  }
  isdf::Reader reader;
  BlockFilter blocks(cv);
  if (!reader.ReadHeader(&is) || !reader.SkipComment(&is) ||
      !reader.ReadDescriptions(&blocks, &is) || !reader.ReadUnits(&blocks, &is))
    return 1;
  // The input's header with its timestamp, for the kept columns and without a comment.
  isdf::ISDFHeader header = reader.header();
  isdf::SetBlocks(reader.num_objs() - static_cast<uint32_t>(cv.size()), blocks.descriptions(),
                  blocks.units(), &header);
  if (!isdf::WriteHeader(header, os)) {
    std::fprintf(stderr, "could not write header\n");
    return 1;
  }
  if (!isdf::WriteBlock(blocks.descriptions(), os)) {
    std::fprintf(stderr, "could not write descriptions\n");
    return 1;
  }
  if (!isdf::WriteBlock(blocks.units(), os)) {
    std::fprintf(stderr, "could not write units\n");
    return 1;
  }
  StepFilter steps(reader.num_objs(), cv, os);
  return reader.ReadSteps(&steps, &is) ? 0 : 1;
}

// Writes the number of kept columns on standard output: 0, or 1 after a message.
int PrintNumOfColumns(uint32_t num_objs, const ConstantColumns& cv) {
  isd::Output out;
  out.Open("");
  *out.stream() << num_objs - cv.size() << '\n';
  return out.Close() ? 0 : 1;
}

// Writes the stripped file beside the input and renames it over the input, with the
// input's mode; on any failure the input stays as it was and the new file is removed.
int StripInPlace(const std::string& input, const ConstantColumns& cv) {
  std::string directory = boost::filesystem::path(input).parent_path().string();
  std::optional<std::string> temporary =
      sys::TemporaryPath("isdtrim", directory.empty() ? "." : directory).Touch();
  if (!temporary) {
    std::fprintf(stderr, "could not create temporary path\n");
    return 1;
  }
  isd::Output out;
  int status = 1;
  if (out.Open(*temporary)) {
    status = Filter(input, cv, out.stream());
    if (!out.Close()) status = 1;
  }
  if (status == 0) {
    struct stat st;
    if (stat(input.c_str(), &st) != 0 || chmod(temporary->c_str(), st.st_mode & 07777) != 0 ||
        std::rename(temporary->c_str(), input.c_str()) != 0) {
      std::fprintf(stderr, "could not replace input file: %s: %s\n", input.c_str(),
                   std::strerror(errno));
      status = 1;
    }
  }
  if (status != 0) std::remove(temporary->c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  OptionsTable table(" [OPTIONS] PATH");
  table.options().add_options()
      ("columns,c", "Put the resulting number of columns to stdout");
  table.AddHelpHere();
  table.options().add_options()
      ("output,o", po::value<std::string>(), "Output file name")
      ("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  bool parsed = table.Parse(argc, argv, &vm);
  if (!parsed || vm.count("help") || !vm.count("input")) {
    table.PrintUsage("isdtrim");
    std::cerr << std::endl;
    return parsed && vm.count("help") ? 0 : 1;
  }
  std::string input = vm["input"].as<std::string>();
  bool in_place = !vm.count("output");
  std::string output = in_place ? "" : vm["output"].as<std::string>();

  if (!in_place && !isd::DistinctFiles(input, output)) return 1;
  uint32_t num_objs = 0;
  ConstantColumns cv;
  if (!ExtractConstantColumns(input, &num_objs, &cv)) return 1;
  int status;
  if (in_place) {
    status = StripInPlace(input, cv);
  } else {
    isd::Output out;
    if (!out.Open(output)) return 1;
    status = Filter(input, cv, out.stream());
    if (!out.Close()) status = 1;
  }
  if (status == 0 && vm.count("columns")) status = PrintNumOfColumns(num_objs, cv);
  return status;
}
