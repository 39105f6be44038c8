// FlowHandler: the handler through which the flow loader fills a driver's flow maps, for a
// layer of a given size.
#ifndef OSTREL_RUNTIME_FLOW_HANDLER_H_
#define OSTREL_RUNTIME_FLOW_HANDLER_H_

#include "runtime/flow_map.h"

namespace runtime {

class FlowHandler {
 public:
  // The maps belong to the caller; the handler only adds to them.
  FlowHandler(int layer_size, FlowInboundMap* inbound, FlowOutboundMap* outbound)
      : layer_size_(layer_size), inbound_(inbound), outbound_(outbound) {}

  // Whether slot may be a flow's end: a slot of the tracks' data, from the first one after
  // the time, end time, step and seed, below the layer size.
  bool IsSlot(long long slot) const;

  // Records the flow source -> target in both maps. False, after "duplicate entries in
  // flows: " with the flow on standard error, when it is recorded already.
  bool Handle(int source, int target);

 private:
  int layer_size_;
  FlowInboundMap* inbound_;
  FlowOutboundMap* outbound_;
};

}  // namespace runtime

#endif
