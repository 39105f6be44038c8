// Filling the flow maps.
#include "runtime/flow_handler.h"

#include <iostream>

#include "bc/index.h"

namespace runtime {

bool FlowHandler::IsSlot(long long slot) const {
  // Compared as long long, so a slot too large for int is refused, not wrapped.
  return slot >= bc::kOffsetBase && slot < layer_size_;
}

bool FlowHandler::Handle(int source, int target) {
  // A pair already in the inbound map stops the test before the outbound map is touched.
  if (!(*inbound_)[target].insert(source).second || !(*outbound_)[source].insert(target).second) {
    std::cerr << "duplicate entries in flows: " << source << " -> " << target << std::endl;
    return false;
  }
  return true;
}

}  // namespace runtime
