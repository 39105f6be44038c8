// The engine's layout: Locaters and Mounters by the placement rule, and the slot sets of
// the set-up.
#include "lo/engine_layout.h"

#include <unordered_set>

#include "uuid_text.h"

namespace lo {

// Turns the loaded records into per-track lookup objects and answers set-up questions about the
// layer's slots. Calculate fills both maps, which the two getters then search by track id. The
// remaining methods walk the records again and use neither map, so they do not depend on Calculate
// having run.
int Layout::Calculate() {
  lm_.clear();
  mm_.clear();
  std::optional<int> size = WalkTracks(records_, [this](const Block& b) {
    const std::string& key = b.track().id();
    // Skipping a repeated id leaves later tracks in place, because WalkTracks moves its offset on
    // after this call whatever happens here.
    if (lm_.count(key)) return;
    auto locater = std::make_unique<bc::Locater>();
    for (std::size_t j = 0; j < b.records.data.size(); ++j)
      locater->SetPosition(b.records.data[j]->name(), b.positions[j]);
    auto mounter = std::make_unique<bc::Mounter>(static_cast<int>(b.records.sectors.size()));
    for (int k = 0; k < mounter->size(); ++k) mounter->SetOffset(k, b.SectorSlot(k));
    lm_.emplace(key, std::move(locater));
    mm_.emplace(key, std::move(mounter));
  });
  if (!size) {
    lm_.clear();
    mm_.clear();
    return -1;
  }
  return *size;
}

const bc::Locater* Layout::GetLocater(const std::string& id) const {
  auto it = lm_.find(id);
  return it == lm_.end() ? nullptr : it->second.get();
}

const bc::Mounter* Layout::GetMounter(const std::string& id) const {
  auto it = mm_.find(id);
  return it == mm_.end() ? nullptr : it->second.get();
}

void Layout::CollectConstant(int nol, std::size_t size, std::set<int>* addrs) const {
  WalkSlots(records_, [&](const Slot& s) {
    if (s.data().type() != Data::S) return;
    // With nol 3, size 10 and a slot of 4, this adds 4, 14 and 24.
    for (int j = 0; j < nol; ++j)
      addrs->insert(s.slot + static_cast<int>(static_cast<std::int64_t>(j) * size));
  });
}

void Layout::CollectVariable(std::size_t, std::set<int>* offsets) const {
  WalkSlots(records_, [&](const Slot& s) {
    if (s.data().type() != Data::S) offsets->insert(s.slot);
  });
}

bool Layout::IsAllGreen(const int* color) const {
  // Stays true when the walk visits no quantity at all.
  bool green = true;
  WalkSlots(records_, [&](const Slot& s) {
    if (color[s.slot] == 0) green = false;
  });
  return green;
}

std::vector<std::string> Layout::DetectRed(const int* color) const {
  std::vector<std::string> red;
  std::unordered_set<std::string> seen;
  WalkSlots(records_, [&](const Slot& s) {
    if (color[s.slot] != 0) return;
    std::string text = IdText(s.track().id()) + ":" + s.data().name();
    // The set drops repeats from further sectors, while the vector keeps the order in which the
    // walk first met each name.
    if (seen.insert(text).second) red.push_back(text);
  });
  return red;
}

}  // namespace lo
