// Fuzz target engine-load: the engine's set-up of the main bytecode as ostrel-evolve runs
// it, up to the constants: the layout laid out, the bytecode loaded, its names located
// and checked, the flows read and the units ordered with them, and the constant slots
// found. The input holds the three files: a 4-byte little-endian length and the layout
// stream, the same for the bytecode stream, then the flow text up to the end (a length
// past the end takes what is left).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lo/engine_layout.h"
#include "runtime/flow_map.h"
#include "runtime/processor.h"
#include "runtime/setup.h"
#include "scratch.h"

namespace {

// Takes one length-prefixed part off the front of the input.
std::string TakePart(const uint8_t** data, size_t* size) {
  if (*size < 4) {
    *size = 0;
    return std::string();
  }
  size_t length = static_cast<size_t>((*data)[0]) | static_cast<size_t>((*data)[1]) << 8 |
                  static_cast<size_t>((*data)[2]) << 16 | static_cast<size_t>((*data)[3]) << 24;
  *data += 4;
  *size -= 4;
  if (length > *size) length = *size;
  std::string part(reinterpret_cast<const char*>(*data), length);
  *data += length;
  *size -= length;
  return part;
}

void Write(const char* name, const std::string& bytes) {
  fuzz::WriteScratch(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The stage layers and layer slots past which the constants' arrays are not made: the
// loader accepts what the time loop would then fail to allocate.
constexpr int kMaxStages = 16;
constexpr int kMaxLayerSize = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write("layout", TakePart(&data, &size));
  Write("bc", TakePart(&data, &size));
  Write("flow", std::string(reinterpret_cast<const char*>(data), size));

  lo::Layout layout;
  const int layer_size = runtime::LoadLayout(fuzz::ScratchPath("layout"), &layout);
  if (layer_size < 0) return 0;
  runtime::Processor processor(&layout, layer_size);
  int nol = 0;
  if (!runtime::LoadBytecode(fuzz::ScratchPath("bc"), &nol, &processor)) return 0;
  if (nol <= 0 || nol > kMaxStages) return 0;
  processor.CalculateCodeOffset();
  if (!processor.SolveLocation()) return 0;
  runtime::FlowInboundMap inbound;
  runtime::FlowOutboundMap outbound;
  if (!runtime::LoadFlows(fuzz::ScratchPath("flow"), layer_size, &inbound, &outbound)) return 0;
  if (!processor.SolveDependencies(nol, &inbound, &outbound, true)) return 0;
  if (layer_size > kMaxLayerSize) return 0;
  const size_t slots = static_cast<size_t>(layer_size);
  std::vector<double> input(slots, 1.0), output(slots, 0.0);
  std::vector<runtime::Disposition> disposition(slots, 0);
  processor.SolveConstantDisposition(&outbound, input.data(), output.data(), disposition.data());
  return 0;
}
