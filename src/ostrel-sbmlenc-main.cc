// ostrel-sbmlenc: encodes ODE-model text into the name, value, function and ODE files of the
// single module of a model without modules.
#include <iostream>
#include <string>

#include "fail.h"
#include "options.h"
#include "sbml/ode_text.h"

namespace {

template <typename W>
void CheckOpen(const W& writer, const std::string& path) {
  if (!writer.is_open()) Fail("failed to open output file: " + path);
}

// Closing by hand gives a result to test; a destructor at the end of the block could not return
// one.
template <typename W>
void CheckClose(W* writer, const std::string& path) {
  if (!writer->Close()) Fail("failed to write output file: " + path);
}

}  // namespace

int main(int argc, char** argv) {
  OptionsTable table(" INPUT NAME VALUE FUNCTION ODE");
  // The order is the command line's: it assigns the positions below, so it must match the usage
  // text. The same list serves as the set of required arguments.
  const char* const kNames[] = {"input", "name", "value", "function", "ode"};
  table.options().add_options()
      ("input", po::value<std::string>(), "Input file")
      ("name", po::value<std::string>(), "Output name file")
      ("value", po::value<std::string>(), "Output value file")
      ("function", po::value<std::string>(), "Output function file")
      ("ode", po::value<std::string>(), "Output ODE file");
  for (const char* name : kNames) table.positional().add(name, 1);
  // Help wins over whatever else the command line holds.
  for (int i = 1; i < argc; ++i) {
    if (IsHelpArgument(argv[i])) table.ExitWithUsage(argv[0], 0);
  }
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  // From here on path() can rely on each name having a value; as<std::string>() on an absent one
  // would throw.
  for (const char* name : kNames) {
    if (vm.count(name) == 0) table.ExitWithUsage(argv[0], 1);
  }
  auto path = [&vm](const char* name) { return vm[name].as<std::string>(); };

  sbml::Loader loader(path("input"));
  if (!loader.is_open()) Fail("failed to open input file");
  sbml::OdeVector ov;
  sbml::AssignmentVector av;
  sbml::CompartmentVector cv;
  std::string bad_line;
  // The whole input is loaded before an output is opened, so an unreadable or malformed one leaves
  // existing output files untouched. A read error is told apart first, because bad_line matters
  // only for a line that did not parse.
  if (!loader.Load(&ov, &av, &cv, &bad_line)) {
    if (loader.read_error()) Fail("failed to read input file");
    Fail("invalid line: " + bad_line);
  }

  {
    // Names go out as ODEs, then assignments, then compartments. Each block finishes its file
    // before the next begins, so a later failure leaves the earlier files in place.
    sbml::NameWriter writer(path("name"));
    CheckOpen(writer, path("name"));
    for (const auto& ode : ov) writer.Write(*ode);
    for (const auto& assignment : av) writer.Write(*assignment);
    for (const auto& compartment : cv) writer.Write(*compartment);
    CheckClose(&writer, path("name"));
  }
  {
    // Assignments are left out here and go to the function file instead; ODEs still precede
    // compartments, as in the name file.
    sbml::ValueWriter writer(path("value"));
    CheckOpen(writer, path("value"));
    for (const auto& ode : ov) writer.Write(*ode);
    for (const auto& compartment : cv) writer.Write(*compartment);
    CheckClose(&writer, path("value"));
  }
  {
    sbml::FunctionWriter writer(path("function"));
    CheckOpen(writer, path("function"));
    for (const auto& assignment : av) writer.Write(*assignment);
    CheckClose(&writer, path("function"));
  }
  {
    sbml::OdeWriter writer(path("ode"));
    CheckOpen(writer, path("ode"));
    for (const auto& ode : ov) writer.Write(*ode);
    CheckClose(&writer, path("ode"));
  }
  return 0;
}
