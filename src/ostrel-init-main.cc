// ostrel-init: the initial layer of a model, computed by its initial-value bytecode over one
// zero-filled layer and written as a data file (or the filter's columns of it).
#include <optional>
#include <string>

#include <google/protobuf/stubs/common.h>

#include "options.h"
#include "runtime/initial_values.h"

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" LAYOUT BC FLOW OUTPUT");
  table.AddOperand("layout", "Input layout file");
  table.AddOperand("bc", "Input bytecode file");
  table.AddOperand("flow", "Input flow file");
  table.options().add_options()("filter", po::value<std::string>(), "Input filter file")(
      "input-timeseries", po::value<std::string>(), "Input timeseries file");
  table.AddOperand("output", "Output file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);

  runtime::init::Options options;
  options.layout = vm["layout"].as<std::string>();
  options.bc = vm["bc"].as<std::string>();
  options.flow = vm["flow"].as<std::string>();
  options.output = vm["output"].as<std::string>();
  if (vm.count("filter")) options.filter = vm["filter"].as<std::string>();
  if (vm.count("input-timeseries"))
    options.input_timeseries = vm["input-timeseries"].as<std::string>();
  int status = runtime::init::ComputeInitialValues(options);
  google::protobuf::ShutdownProtobufLibrary();
  return status;
}
