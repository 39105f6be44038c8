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
#include "isd/isdtrim.h"
#include "options.h"
#include "sys/temporary_path.h"

namespace {

using isd::ConstantColumns;

// Finds the constant columns of path (isd::FindConstantColumns).
bool ExtractConstantColumns(const std::string& path, uint32_t* num_objs, ConstantColumns* cv) {
  std::ifstream is(path, std::ios::binary);
  if (!is.is_open()) {
    std::fprintf(stderr, "could not open input file: %s\n", path.c_str());
    return false;
  }
  return isd::FindConstantColumns(&is, path, num_objs, cv);
}

// Writes the stripped file of path to os: 0, or 1 after a message.
int Filter(const std::string& path, const ConstantColumns& cv, std::ostream* os) {
  std::ifstream is(path, std::ios::binary);
  if (!is.is_open()) {
    std::fprintf(stderr, "could not open file: %s\n", path.c_str());
    return 1;
  }
  return isd::WriteTrimmed(&is, cv, os);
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
