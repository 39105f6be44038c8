// Fuzz target flow: the flow file's reader with the engine's handler, which fills the
// inbound and outbound flow maps for a layer of a fixed size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/flow_handler.h"
#include "runtime/flow_map.h"
#include "scratch.h"
#include "text/flow_loader.h"

namespace {

// Large enough that slots far from the time slots are still slots.
constexpr int kLayerSize = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("flow", data, size);
  runtime::FlowInboundMap inbound;
  runtime::FlowOutboundMap outbound;
  runtime::FlowHandler handler(kLayerSize, &inbound, &outbound);
  text::FlowLoader(path).Load(&handler);
  return 0;
}
