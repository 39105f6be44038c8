// isdcsv [OPTIONS] [PATH]: an ISDF result file as a CSV table, one line of column names
// and units, then one line per step, every line ended by CR LF. With --progress, one-byte
// datagrams carry the percentage converted to that port on the loopback address.
#include <string>

#include "isd/files.h"
#include "isd/isdcsv.h"
#include "options.h"

int main(int argc, char** argv) {
  OptionsTable table(" [OPTIONS] [PATH]");
  table.AddHelpHere();
  table.options().add_options()
      ("progress", po::value<std::string>(), "Send progress in percentage")
      ("output,o", po::value<std::string>(), "Output file name")
      ("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage("isdcsv", 1);
  if (vm.count("help")) table.ExitWithUsage("isdcsv", 0);
  std::string input = vm.count("input") ? vm["input"].as<std::string>() : "";
  std::string output = vm.count("output") ? vm["output"].as<std::string>() : "";
  std::string port = vm.count("progress") ? vm["progress"].as<std::string>() : "";

  return isd::RunConversion(input, output, [&port](std::istream* is, std::ostream* os) {
    return isd::ConvertToCsv(port, is, os);
  });
}
