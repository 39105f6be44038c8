// ostrel-evolve's engine: sets up the layout, the main bytecode and the optional pre- and
// post-step bytecode, the flows, the filter, the start layer, the histories and the time
// series, then runs the time loop from the start layer's time to its end time (or to a
// stop request), appending a result row every granularity steps and keeping the progress
// byte, and at the end writes the final layer and the histories.
#ifndef OSTREL_RUNTIME_TIME_LOOP_H_
#define OSTREL_RUNTIME_TIME_LOOP_H_

#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

struct EvolveOptions {
  std::string layout;
  std::string bc;
  std::string flow;
  std::string output;  // the ISDF result file, appended to
  std::optional<std::string> pre;
  std::optional<std::string> post;
  std::optional<std::string> filter;
  std::optional<std::string> input_data;
  std::optional<std::string> input_history;
  std::optional<std::string> input_timeseries;
  std::optional<std::string> control;
  std::optional<std::string> output_data;
  std::optional<std::string> output_history;
  std::optional<std::string> status;
  std::uint32_t granularity = 0;  // a row every this many steps; 0 and 1: every step
};

// The whole run; the exit status: 0 after the end time or a stop request, 1 after a
// failure, whose message is on standard error.
int Evolve(const EvolveOptions& options);

// The progress percent of time in a run ending at end (above 0), truncated toward zero
// and held to 0 to 255; 0 for a NaN.
std::uint8_t ProgressPercent(double time, double end);

// The generator seed of the seed slot: the value truncated toward zero, modulo 2^32.
// Nullopt for a value that is not finite.
std::optional<std::uint32_t> SeedOfSlot(double value);

}  // namespace runtime

#endif
