// Time-series input: the list file (the paths of ISDF files, each ended by a NUL byte; a
// path's position, from 0, is the series index of the lookup instruction) and, per ISDF
// file, the lookup of a column's value at a time. Each file is mapped once for the run;
// only its step times are held in memory, in a sorted vector, and values are read from the
// mapping at each lookup.
#ifndef OSTREL_RUNTIME_TIMESERIES_H_
#define OSTREL_RUNTIME_TIMESERIES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sys/mapping.h"

namespace runtime {

class TimeseriesData {
 public:
  explicit TimeseriesData(std::string file) : file_(std::move(file)) {}
  TimeseriesData(const TimeseriesData&) = delete;
  TimeseriesData& operator=(const TimeseriesData&) = delete;

  // Maps the file and reads its header and step times. False after one line on standard
  // error: "failed to open timeseries data: " and the path when it cannot be mapped (an
  // empty file cannot), a message of the ISDF reader, or "NaN time step in ", "duplicate
  // time step in " or "time steps out of order in " with the path, ": " and the time,
  // for step times that do not strictly increase.
  bool Load();

  // The ISDF reader's step handler: records the step's time; 0 after the message when it
  // does not follow the previous one.
  int GetStep(std::size_t length, const char* bytes);

  // Stores into destination the value of column i (0 being the time) at time t: the
  // step's value at a step time; the first or last step's before the first or after the
  // last; between two steps the linear interpolation, or, when that is not finite, the
  // nearer step's value, a tie going to the later. NaN at a NaN time. False, storing
  // nothing, for a column the file does not have or a series without steps.
  bool Lookup(int i, double t, double* destination) const;

  const std::string& file() const { return file_; }
  uint32_t num_objs() const { return num_objs_; }
  const std::vector<double>& times() const { return ts_; }

 private:
  // Column i of the k-th step.
  double Value(int i, std::size_t k) const;
  bool Refuse(const char* message, double t) const;

  std::string file_;
  sys::Mapping fm_;
  uint64_t offset_ = 0;     // where the first step begins
  uint64_t step_size_ = 0;  // bytes of one step
  uint32_t num_objs_ = 0;
  std::vector<double> ts_;  // the step times, strictly increasing
};

// The time series of a run, in list order.
typedef std::vector<std::unique_ptr<TimeseriesData>> TimeseriesVector;

class TimeseriesLoader {
 public:
  explicit TimeseriesLoader(std::string file) : file_(std::move(file)) {}

  // Appends one loaded TimeseriesData per path of the list file; an empty file names
  // none. False after one line on standard error: the path and the reason when the list
  // cannot be opened or mapped, "unterminated last path in " and the path when the list
  // does not end with a NUL byte, or a series' message.
  bool Load(TimeseriesVector* list) const;

 private:
  std::string file_;
};

// The lookup of column i1 of series i0 (TimeseriesData::Lookup); false also when there is
// no list or i0 is outside it.
bool LookupTimeseries(const TimeseriesVector* list, int i0, int i1, double t, double* destination);

}  // namespace runtime

#endif
