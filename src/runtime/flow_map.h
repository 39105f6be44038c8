// The flow maps of a model: which layer slots receive the value stored into which others.
// A flow is a (source, target) pair of slots within one layer, read from the flow file.
#ifndef OSTREL_RUNTIME_FLOW_MAP_H_
#define OSTREL_RUNTIME_FLOW_MAP_H_

#include <map>
#include <set>

namespace runtime {

// A flow target's slot to the slots of its sources.
typedef std::map<int, std::set<int>> FlowInboundMap;
// A flow source's slot to the slots of its targets.
typedef std::map<int, std::set<int>> FlowOutboundMap;

}  // namespace runtime

#endif
