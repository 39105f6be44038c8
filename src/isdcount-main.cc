// isdcount [OPTIONS] [PATH]: the number of columns and the number of steps of an ISDF
// result file, on one line, or with --columns the number of columns alone.
#include <cstdint>
#include <ostream>
#include <string>

#include "isd/files.h"
#include "isdf/reader.h"
#include "options.h"

namespace {

// The reader's handler: counts the steps.
class Counter {
 public:
  int GetStep(size_t, const char*) {
    ++nrows_;
    return 1;
  }
  uint64_t nrows() const { return nrows_; }

 private:
  uint64_t nrows_ = 0;
};

int ReadAndCount(bool columns_only, std::istream* is, std::ostream* os) {
  isdf::Reader reader;
  if (!reader.ReadHeader(is) || !reader.SkipComment(is)) return 1;
  if (columns_only) {
    *os << reader.num_objs() << '\n';
    return 0;
  }
  Counter counter;
  if (!reader.SkipDescriptions(is) || !reader.SkipUnits(is) || !reader.ReadSteps(&counter, is))
    return 1;
  *os << reader.num_objs() << ' ' << counter.nrows() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  OptionsTable table(" [OPTIONS] [PATH]");
  table.options().add_options()
      ("columns,c", "Print the column counts only");
  table.AddHelpHere();
  table.options().add_options()
      ("output,o", po::value<std::string>(), "Output file name")
      ("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage("isdcount", 1);
  if (vm.count("help")) table.ExitWithUsage("isdcount", 0);
  std::string input = vm.count("input") ? vm["input"].as<std::string>() : "";
  std::string output = vm.count("output") ? vm["output"].as<std::string>() : "";

  bool columns_only = vm.count("columns") > 0;
  return isd::RunConversion(input, output, [columns_only](std::istream* is, std::ostream* os) {
    return ReadAndCount(columns_only, is, os);
  });
}
