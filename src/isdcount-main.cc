// isdcount [OPTIONS] [PATH]: the number of columns and the number of steps of an ISDF
// result file, on one line, or with --columns the number of columns alone.
#include <string>

#include "isd/files.h"
#include "isd/isdcount.h"
#include "options.h"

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
    return isd::CountSteps(columns_only, is, os);
  });
}
