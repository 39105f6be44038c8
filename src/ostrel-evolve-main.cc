// ostrel-evolve: the time loop of a compiled model, from the start layer to the end time,
// appending a result row every granularity steps to an ISDF file whose head and first row
// exist already, and writing the final layer and the histories at the end.
#include <cstdint>
#include <optional>
#include <string>

#include <google/protobuf/stubs/common.h>

#include "options.h"
#include "runtime/time_loop.h"

namespace {

// A granularity is decimal digits only: program_options would take "-1" for an unsigned
// value as 4294967295.
bool ParseGranularity(const std::string& text, std::uint32_t* granularity) {
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  *granularity = static_cast<std::uint32_t>(value);
  return true;
}

std::optional<std::string> Optional(const po::variables_map& vm, const char* name) {
  if (!vm.count(name)) return std::nullopt;
  return vm[name].as<std::string>();
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" LAYOUT BC FLOW OUTPUT");
  auto path = [] { return po::value<std::string>(); };
  table.AddOperand("layout", "Input layout file");
  table.AddOperand("bc", "Input bytecode file");
  table.options().add_options()("pre", path(), "Input preprocess bytecode file")(
      "post", path(), "Input postprocess bytecode file");
  table.AddOperand("flow", "Input flow file");
  table.options().add_options()("filter", path(), "Input filter file")(
      "input-data", path(), "Input data file")("input-history", path(), "Input history file")(
      "input-timeseries", path(), "Input timeseries file")("control", path(), "Input control file")(
      "output-data", path(), "Output data file")("output-history", path(), "Output history file")(
      "status", path(), "Output status file")("granularity", path(), "Granularity");
  table.AddOperand("output", "Output file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);

  runtime::EvolveOptions options;
  if (vm.count("granularity") &&
      !ParseGranularity(vm["granularity"].as<std::string>(), &options.granularity)) {
    table.ExitWithUsage(argv[0], 1);
  }
  options.layout = vm["layout"].as<std::string>();
  options.bc = vm["bc"].as<std::string>();
  options.flow = vm["flow"].as<std::string>();
  options.output = vm["output"].as<std::string>();
  options.pre = Optional(vm, "pre");
  options.post = Optional(vm, "post");
  options.filter = Optional(vm, "filter");
  options.input_data = Optional(vm, "input-data");
  options.input_history = Optional(vm, "input-history");
  options.input_timeseries = Optional(vm, "input-timeseries");
  options.control = Optional(vm, "control");
  options.output_data = Optional(vm, "output-data");
  options.output_history = Optional(vm, "output-history");
  options.status = Optional(vm, "status");
  int status = runtime::Evolve(options);
  google::protobuf::ShutdownProtobufLibrary();
  return status;
}
