// Cutter: the rule that turns a layer into a result row. It is the handler of FilterLoader
// and keeps, of each column, only its position and size, ordered by position: a row is
// the size doubles at each position in ascending order. Of two columns at one position the
// first read counts. Rows are cut only by a filter that Check has passed, whose every column
// lies inside the layer its header declares.
#ifndef OSTREL_FILTER_CUTTER_H_
#define OSTREL_FILTER_CUTTER_H_

#include <cstdio>
#include <map>
#include <string>

#include "filter.pb.h"

namespace filter {

class Cutter {
 public:
  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;

  // The handler's operations: the header's layer size, then each column.
  void ReadHeader(int size) { size_ = size; }
  void ReadColumn(Column* column);

  // Reads the filter stream at path with FilterLoader, then Check. False after one line on
  // standard error.
  bool Load(const std::string& path);

  // Load for the layer of layer_size slots the engine holds: false also after "filter's size
  // differs from layer's: " S " vs " layer_size when the header declares another size S.
  bool Load(const std::string& path, int layer_size);

  // True when the layer size is not negative and every column lies inside the layer: a
  // position and a size of 0 or more whose sum is at most the layer size. Otherwise false
  // after "negative size of Header: " and the size, or "column outside the layer of N
  // slots: position P, size S".
  bool Check() const;

  // The layer size the header declares.
  int size() const { return size_; }

  // Writes the row of layer (size() doubles) to out, one write per column. False after
  // "failed to filter output" when out takes fewer doubles. Only for a checked filter.
  bool Apply(const double* layer, std::FILE* out) const;

 private:
  int size_ = 0;
  std::map<int, int> columns_;  // position -> size
};

}  // namespace filter

#endif
