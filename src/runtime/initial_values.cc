// The steps of ostrel-init, in their order.
#include "runtime/initial_values.h"

#include <boost/random/mersenne_twister.hpp>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>

#include "bc/index.h"
#include "filter/cutter.h"
#include "lo/engine_layout.h"
#include "runtime/interpreter.h"
#include "runtime/processor.h"
#include "runtime/setup.h"
#include "runtime/timeseries.h"

namespace runtime {
namespace init {

// The executor and processor hold raw pointers to buffers that are locals here, so each buffer is
// set before Process runs and must not be resized until it returns. The output is opened only
// after the check for missing values, so a failure up to then leaves an earlier output file as it
// was.
int ComputeInitialValues(const Options& options) {
  lo::Layout layout;
  const int layer_size = LoadLayout(options.layout, &layout);
  // A negative count is tested before the cast, which would turn it into a huge size.
  if (layer_size < 0) return 1;
  const std::size_t size = static_cast<std::size_t>(layer_size);

  filter::Cutter cutter;
  if (options.filter && !cutter.Load(*options.filter, layer_size)) return 1;

  Executor executor(size);
  Processor processor(&layout, layer_size);
  int nol = 0;
  if (!LoadBytecode(options.bc, &nol, &processor)) return 1;
  if (nol != 1) {
    std::cerr << "invalid nol: " << nol << std::endl;
    return 1;
  }
  processor.CalculateCodeOffset();
  // The one layer holds the stage slot 0 of every quantity; no previous state.
  if (!processor.SolveLocation() || !processor.SolveLayers("initial-value", false, 1, 1)) {
    return 1;
  }

  FlowInboundMap inbound;
  FlowOutboundMap outbound;
  if (!LoadFlows(options.flow, layer_size, &inbound, &outbound)) return 1;
  // Every slot, constants too, is computed by the bytecode.
  if (!processor.SolveDependencies(1, &inbound, &outbound, false)) return 1;

  // The zeros matter because flows are added with +=: flow values 2 and 3 into a slot without a
  // store give 5, and a mark of 2.
  std::vector<double> data(size, 0.0);
  executor.set_data(data.data());

  TimeseriesVector tv;
  if (options.input_timeseries) {
    if (!TimeseriesLoader(*options.input_timeseries).Load(&tv)) return 1;
    processor.set_tv(&tv);
  }

  std::vector<double> tmp(static_cast<std::size_t>(processor.GetMaxNumberOfData()));
  // RunBlock computes in the processor's registers while Executor::Load fills the executor's, so
  // both must point to the same array.
  executor.set_tmp(tmp.data());
  processor.set_tmp(tmp.data());
  std::vector<int> color(size, 0);
  executor.set_color(color.data());

  // The calendar time in seconds, modulo 2^32: the seed of this layer and of every run
  // started from it.
  const std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
  // Set before Process, so that bytecode loading this slot reads the seed the generator starts
  // from; a double holds every 32-bit integer exactly.
  data[bc::kIndexSeed] = seed;
  boost::random::mt19937 rng(seed);
  processor.set_rng(&rng);

  if (!processor.Process(&executor)) return 1;

  if (!layout.IsAllGreen(color.data())) {
    std::cerr << "could not calculate initial values of some variables:\n";
    for (const std::string& red : layout.DetectRed(color.data())) std::cerr << red << "\n";
    std::cerr << std::flush;
    return 1;
  }

  std::FILE* out = std::fopen(options.output.c_str(), "wb");
  if (!out) {
    ReportErrno(options.output);
    return 1;
  }
  if (options.filter) {
    if (!cutter.Apply(data.data(), out)) {
      std::fclose(out);
      return 1;
    }
  } else if (!WriteLayer(data.data(), size, out)) {
    std::cerr << "failed to write output: " << options.output << std::endl;
    std::fclose(out);
    return 1;
  }
  // Buffered bytes may fail to reach the file only at the close, so status 0 depends on it too.
  return CloseOutput(out, options.output) ? 0 : 1;
}

}  // namespace init
}  // namespace runtime
