// ostrel-sbmlall [OPTIONS] INPUT: the SBML converter on every module listed in INPUT, each
// result in a temporary file, one "UUID PATH" line per module on standard output.
#include <string>

#include "imports/drivers.h"
#include "options.h"

int main(int argc, char** argv) {
  OptionsTable table(" INPUT");
  table.options().add_options()
      ("input", po::value<std::string>(), "Input file")
      ("sbml", po::value<std::string>()->default_value("ostrel-sbml"), "sbml command");
  table.positional().add("input", 1);
  // Help wins over whatever else the command line holds.
  for (int i = 1; i < argc; ++i) {
    if (IsHelpArgument(argv[i])) table.ExitWithUsage(argv[0], 0);
  }
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (!vm.count("input")) table.ExitWithUsage(argv[0], 1);
  return imports::RunSbmlAll(vm["input"].as<std::string>(), vm["sbml"].as<std::string>());
}
