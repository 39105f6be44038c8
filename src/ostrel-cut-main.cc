// ostrel-cut: turns the layers on standard input into result rows on standard output, each
// row the doubles of the layer that the filter selects, in ascending slot order.
#include <cstdio>
#include <memory>
#include <string>

#include "bc/binary.h"
#include "fail.h"
#include "filter/cutter.h"
#include "options.h"

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  RequestBinaryStdio();
  OptionsTable table(" FILTER");
  table.AddOperand("filter", "Input filter file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);

  filter::Cutter cutter;
  if (!cutter.Load(vm["filter"].as<std::string>())) return 1;
  google::protobuf::ShutdownProtobufLibrary();
  if (cutter.size() == 0) Fail("size is zero");

  // fread fills the layer until it is whole or the input ends, however the bytes arrive.
  const std::size_t bytes = static_cast<std::size_t>(cutter.size()) * sizeof(double);
  std::unique_ptr<double[]> layer(new double[cutter.size()]);
  for (;;) {
    std::size_t n = std::fread(layer.get(), 1, bytes, stdin);
    if (n < bytes && std::ferror(stdin)) Fail("failed to read input");
    if (n == 0) break;
    if (n < bytes) Fail("too short input");
    if (!cutter.Apply(layer.get(), stdout)) return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("failed to write standard output");
  return 0;
}
