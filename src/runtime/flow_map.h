// The flows between quantities as the engine holds them: slots of one layer, each flow a
// (source, target) pair of the flow file. FlowInboundMap maps a target to its sources,
// FlowOutboundMap a source to its targets; each entry owns its set.
#ifndef OSTREL_RUNTIME_FLOW_MAP_H_
#define OSTREL_RUNTIME_FLOW_MAP_H_

#include <map>
#include <set>

namespace runtime {

using FlowInboundMap = std::map<int, std::set<int>>;
using FlowOutboundMap = std::map<int, std::set<int>>;

}  // namespace runtime

#endif
