// Layout: the engine's model of the layer. It is the handler LayoutLoader fills; Calculate
// then lays the tracks out by the one placement rule and gives every track a Locater (its
// quantities' positions inside a sector block) and a Mounter (where each of its sector
// blocks starts). The set-up questions of the engine (constant slots, variable slots,
// history capacities) are answered by walking the same rule.
#ifndef OSTREL_LO_ENGINE_LAYOUT_H_
#define OSTREL_LO_ENGINE_LAYOUT_H_

#include <cstddef>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bc/locater.h"
#include "bc/mounter.h"
#include "lo.pb.h"
#include "lo/layout.h"

namespace lo {

class Layout {
 public:
  Layout() = default;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // The handler of LayoutLoader: each takes ownership of the record.
  void AddTrack(Track* track) { records_.AddTrack(track); }
  void AddData(Data* data) { records_.AddData(data); }
  void AddSector(Sector* sector) { records_.AddSector(sector); }

  const LayoutRecords& records() const { return records_; }

  // Builds every track's Locater and Mounter and returns the layer size (4 without
  // tracks). Where two tracks have the same id, both take their slots but the first one's
  // Locater and Mounter stay. -1 after the placement rule's message when a size is
  // negative or the layer would pass INT32_MAX slots.
  [[nodiscard]] int Calculate();

  // The Locater or Mounter of the track whose id is the 16 bytes id; null when no track
  // has that id (or before Calculate).
  const bc::Locater* GetLocater(const std::string& id) const;
  const bc::Mounter* GetMounter(const std::string& id) const;

  // Adds the first slot of every static parameter (type S) of every sector, in each of
  // the nol layers of size slots: s, s + size, ..., s + (nol - 1) size. size is the
  // layer size, and nol times size must not pass INT32_MAX.
  void CollectConstant(int nol, std::size_t size, std::set<int>* addrs) const;

  // Adds the first slot of every quantity of every sector that is not of type S.
  void CollectVariable(std::size_t size, std::set<int>* offsets) const;

  // Whether color (one mark per slot) is non-zero at the first slot of every quantity of
  // every sector: the slots that stores and flows mark.
  bool IsAllGreen(const int* color) const;

  // The quantities whose first slot has color 0, in layer order, each named once as the
  // track's id in UUID text, ":" and the quantity's name, however many sectors miss it.
  std::vector<std::string> DetectRed(const int* color) const;

  // Gives history[slot] (size elements, one per slot, offering set_capacity(double)) the
  // capacity of every quantity that has one, at its first slot. False after "exceed
  // history size: " and size when a quantity starts at or beyond size, or after "failed to
  // specify capacity at the end" when the layer is smaller than size.
  template <class T>
  bool SpecifyCapacity(std::size_t size, T* history) const;

 private:
  LayoutRecords records_;
  std::map<std::string, std::unique_ptr<bc::Locater>> lm_;
  std::map<std::string, std::unique_ptr<bc::Mounter>> mm_;
};

template <class T>
bool Layout::SpecifyCapacity(std::size_t size, T* history) const {
  bool exceeded = false;
  std::optional<int> end = WalkSlots(records_, [&](const Slot& s) {
    if (exceeded) return;
    if (static_cast<std::size_t>(s.slot) >= size) {
      exceeded = true;
      return;
    }
    if (s.data().has_capacity()) history[s.slot].set_capacity(s.data().capacity());
  });
  if (!end) return false;
  if (exceeded) {
    std::cerr << "exceed history size: " << size << std::endl;
    return false;
  }
  if (static_cast<std::size_t>(*end) != size) {
    std::cerr << "failed to specify capacity at the end" << std::endl;
    return false;
  }
  return true;
}

}  // namespace lo

#endif
