// ostrel-combineall [OPTIONS] INPUT DB NAME VALUE FUNCTION ODE: the SBML combiner on every
// module listed in INPUT, all appending to the four emptied output files.
#include <string>
#include <vector>

#include "imports/drivers.h"
#include "options.h"

int main(int argc, char** argv) {
  OptionsTable table(" INPUT DB NAME VALUE FUNCTION ODE");
  table.options().add_options()
      ("input", po::value<std::string>(), "Input file")
      ("db", po::value<std::string>(), "Input database file")
      ("name", po::value<std::string>(), "Output name file")
      ("value", po::value<std::string>(), "Output value file")
      ("function", po::value<std::string>(), "Output function file")
      ("ode", po::value<std::string>(), "Output ode file")
      ("combine", po::value<std::string>()->default_value("ostrel-combine"), "combine command");
  const char* const positional[] = {"input", "db", "name", "value", "function", "ode"};
  for (const char* name : positional) table.positional().add(name, 1);
  // Help wins over whatever else the command line holds.
  for (int i = 1; i < argc; ++i) {
    if (IsHelpArgument(argv[i])) table.ExitWithUsage(argv[0], 0);
  }
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  for (const char* name : positional) {
    if (!vm.count(name)) table.ExitWithUsage(argv[0], 1);
  }
  std::vector<std::string> outputs;
  for (const char* name : {"name", "value", "function", "ode"}) {
    outputs.push_back(vm[name].as<std::string>());
  }
  return imports::RunCombineAll(vm["input"].as<std::string>(), vm["db"].as<std::string>(),
                                outputs, vm["combine"].as<std::string>());
}
