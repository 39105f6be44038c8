// Mounter: the layer slot at which each sector block of one track starts.
#ifndef OSTREL_BC_MOUNTER_H_
#define OSTREL_BC_MOUNTER_H_

#include <vector>

namespace bc {

class Mounter {
 public:
  // Room for size offsets, all 0; a size below 0 holds none.
  explicit Mounter(int size) : offsets_(size > 0 ? size : 0) {}
  Mounter(const Mounter&) = delete;
  Mounter& operator=(const Mounter&) = delete;

  int size() const { return static_cast<int>(offsets_.size()); }
  // i must lie in 0 to size() - 1.
  void SetOffset(int i, int offset) { offsets_[i] = offset; }
  int GetOffset(int i) const { return offsets_[i]; }

 private:
  std::vector<int> offsets_;
};

}  // namespace bc

#endif
