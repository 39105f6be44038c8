// The engine's shared set-up steps.
#include "runtime/setup.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "bc/bc_loader.h"
#include "lo/layout_loader.h"
#include "runtime/flow_handler.h"
#include "text/flow_loader.h"

namespace runtime {

// Wraps loaders and C stdio into single calls that report success by return value. Each loading
// function builds its loader on the stack, hands it the caller's objects to fill and lets it go on
// return, so results live in the caller's storage. Output goes through WriteLayer, then once
// through CloseOutput, after which the stream is gone.
int LoadLayout(const std::string& path, lo::Layout* layout) {
  {
    lo::LayoutLoader loader(path);  // closed when loaded
    if (!loader.Load(layout)) return -1;
  }
  return layout->Calculate();
}

bool LoadBytecode(const std::string& path, int* nol, Processor* processor) {
  bc::BcLoader loader(path);
  return loader.Load(nol, processor);
}

bool LoadFlows(const std::string& path, int layer_size, FlowInboundMap* inbound,
               FlowOutboundMap* outbound) {
  FlowHandler handler(layer_size, inbound, outbound);
  text::FlowLoader loader(path);
  return loader.Load(&handler);
}

bool WriteLayer(const double* layer, std::size_t size, std::FILE* out) {
  return std::fwrite(layer, sizeof *layer, size, out) == size;
}

bool CloseOutput(std::FILE* out, const std::string& path) {
  // The error flag is sticky, so a write that failed earlier still counts when this flush
  // succeeds.
  bool written = std::fflush(out) == 0 && !std::ferror(out);
  if (std::fclose(out) != 0) written = false;
  if (!written) std::cerr << "failed to write output: " << path << std::endl;
  return written;
}

void ReportErrno(const std::string& path) {
  std::cerr << path << ": " << std::strerror(errno) << std::endl;
}

}  // namespace runtime
