// Layout records and the size check of the placement rule.
#include "lo/layout.h"

#include <iostream>

namespace lo {

void LayoutRecords::AddTrack(Track* track) {
  tracks_.emplace_back();
  tracks_.back().track.reset(track);
}

void LayoutRecords::AddData(Data* data) {
  std::unique_ptr<Data> owned(data);
  if (!tracks_.empty()) tracks_.back().data.push_back(std::move(owned));
}

void LayoutRecords::AddSector(Sector* sector) {
  std::unique_ptr<Sector> owned(sector);
  if (!tracks_.empty()) tracks_.back().sectors.push_back(std::move(owned));
}

bool CheckDataSize(const Data& data) {
  if (data.size() >= 0) return true;
  std::cerr << "negative size of Data " << data.name() << ": " << data.size() << std::endl;
  return false;
}

std::optional<int> LayerSize(const LayoutRecords& records) {
  // Each size is at most INT32_MAX and a track holds fewer than 2^32 data, so a block's sum
  // fits in 64 bits; once it is known to be at most kMaxSlots, so does nos times it.
  std::int64_t offset = bc::kOffsetBase;
  for (const TrackRecords& t : records.tracks()) {
    std::int64_t block = 0;
    for (const std::unique_ptr<Data>& d : t.data) {
      if (!CheckDataSize(*d)) return std::nullopt;
      block += d->size();
    }
    std::int64_t sectors = static_cast<std::int64_t>(t.sectors.size());
    bool fits = block <= kMaxSlots && (block == 0 || sectors <= kMaxSlots);
    if (fits) offset += sectors * block;
    if (!fits || offset > kMaxSlots) {
      std::cerr << "layout exceeds " << kMaxSlots << " slots" << std::endl;
      return std::nullopt;
    }
  }
  return static_cast<int>(offset);
}

}  // namespace lo
