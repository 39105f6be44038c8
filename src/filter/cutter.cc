// Cutting rows out of layers by a filter.
#include "filter/cutter.h"

#include <cstdint>
#include <iostream>

#include "filter/filter_loader.h"

namespace filter {

// Gathers a filter's columns as position and size pairs, then writes those slices of a layer of
// doubles to a stream. Both forms of Load succeed only after Check, and Apply relies on the bounds
// it establishes, so load before applying.
void Cutter::ReadColumn(Column* column) { columns_.emplace(column->position(), column->size()); }

bool Cutter::Load(const std::string& path) {
  FilterLoader loader(path);
  return loader.Load(this) && Check();
}

bool Cutter::Load(const std::string& path, int layer_size) {
  FilterLoader loader(path);
  if (!loader.Load(this)) return false;
  if (size_ != layer_size) {
    std::cerr << "filter's size differs from layer's: " << size_ << " vs " << layer_size
              << std::endl;
    return false;
  }
  return Check();
}

bool Cutter::Check() const {
  if (size_ < 0) {
    std::cerr << "negative size of Header: " << size_ << std::endl;
    return false;
  }
  // With size_ 10, a column at position 8 may have size 2, as 8 + 2 is not above 10, but not 3.
  for (const auto& [position, size] : columns_) {
    // Both are int32, so their sum cannot overflow 64 bits.
    if (position < 0 || size < 0 || std::int64_t{position} + size > size_) {
      std::cerr << "column outside the layer of " << size_ << " slots: position " << position
                << ", size " << size << std::endl;
      return false;
    }
  }
  return true;
}

bool Cutter::Apply(const double* layer, std::FILE* out) const {
  for (const auto& [position, size] : columns_) {
    std::size_t n = static_cast<std::size_t>(size);
    // A short write stops here, with earlier columns already written. An empty column writes
    // nothing and passes.
    if (std::fwrite(layer + position, sizeof(double), n, out) != n) {
      std::cerr << "failed to filter output" << std::endl;
      return false;
    }
  }
  return true;
}

}  // namespace filter
