// ostrel-sbml: prints the ODE-model text of the SBML model that a database's input table
// names.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "fail.h"
#include "modelpath.h"
#include "options.h"
#include "sbml/analysis.h"
#include "sbml/ode_model.h"

int main(int argc, char** argv) {
  OptionsTable table(" PATH");
  table.options().add_options()("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm) || vm.count("input") == 0) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);

  std::unique_ptr<char[]> model_file(GetModelFilename(vm["input"].as<std::string>().c_str()));
  std::string error;
  std::unique_ptr<sbml::OdeModel> model = sbml::OdeModel::CreateFromFile(model_file.get(), &error);
  if (!model) Fail(error);
  auto analysis = std::make_unique<sbml::Analysis>(std::move(model), stdout);
  bool done = analysis->Run();
  // Destroyed before the check below, so that anything it writes to stdout up to its end is
  // covered too.
  analysis.reset();
  // Output is buffered, so a full disk may show only at the flush; ferror also catches an earlier
  // failed write that a succeeding flush would hide.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("could not write the ODE-model text");
  // Text printed before a failed Run is already flushed, so only the status tells.
  return done ? 0 : 1;
}
