// ostrel-cut: turns the layers on standard input into result rows on standard output, each
// row the doubles of the layer that the filter selects, in ascending slot order.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bc/binary.h"
#include "fail.h"
#include "filter/cutter.h"
#include "options.h"

namespace {

// The doubles the layer buffer grows by while the first layer arrives.
constexpr std::size_t kPiece = 1 << 17;

// Reads the next layer of size doubles from standard input into *layer and returns the
// number of bytes read, fewer than a layer's only at the end of the input or on an error.
// fread fills the layer until it is whole or the input ends, however the bytes arrive. The
// buffer grows with the bytes of the first layer, so that the size of a damaged filter
// takes no more memory than the input brings.
std::size_t ReadLayer(std::size_t size, std::vector<double>* layer) {
  std::size_t got = 0;
  for (;;) {
    if (got == layer->size() * sizeof(double)) {
      if (layer->size() == size) return got;
      layer->resize(std::min(size, layer->size() + kPiece));
    }
    char* bytes = reinterpret_cast<char*>(layer->data());
    std::size_t want = layer->size() * sizeof(double) - got;
    std::size_t n = std::fread(bytes + got, 1, want, stdin);
    got += n;
    if (n < want) return got;
  }
}

}  // namespace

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

  const std::size_t size = static_cast<std::size_t>(cutter.size());
  const std::size_t bytes = size * sizeof(double);
  std::vector<double> layer;
  for (;;) {
    std::size_t n = ReadLayer(size, &layer);
    if (n < bytes && std::ferror(stdin)) Fail("failed to read input");
    if (n == 0) break;
    if (n < bytes) Fail("too short input");
    if (!cutter.Apply(layer.data(), stdout)) return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("failed to write standard output");
  return 0;
}
