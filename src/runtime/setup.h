// The set-up steps that ostrel-evolve and ostrel-init share: the layout, a bytecode file,
// the flow file, and writing a layer as a row. Each prints its own failure on standard
// error and returns false (or -1).
#ifndef OSTREL_RUNTIME_SETUP_H_
#define OSTREL_RUNTIME_SETUP_H_

#include <cstddef>
#include <cstdio>
#include <string>

#include "lo/engine_layout.h"
#include "runtime/flow_map.h"
#include "runtime/processor.h"

namespace runtime {

// Loads the layout stream at path into layout and lays it out: the layer size, or -1 after
// the loader's or the placement rule's message.
int LoadLayout(const std::string& path, lo::Layout* layout);

// Loads the bytecode file at path into processor, storing its header's nol in *nol unless
// nol is null; false after the loader's message.
bool LoadBytecode(const std::string& path, int* nol, Processor* processor);

// Reads the flow file at path into inbound and outbound for a layer of layer_size slots;
// false after the reader's message.
bool LoadFlows(const std::string& path, int layer_size, FlowInboundMap* inbound,
               FlowOutboundMap* outbound);

// Writes the size doubles of layer to out with one buffered write; false when fewer are
// taken (the caller reports it).
bool WriteLayer(const double* layer, std::size_t size, std::FILE* out);

// Flushes and closes out; false after "failed to write output: " and path when either
// fails (a full disk shows at the latest here).
bool CloseOutput(std::FILE* out, const std::string& path);

// Prints path, ": " and the description of errno, as perror does.
void ReportErrno(const std::string& path);

}  // namespace runtime

#endif
