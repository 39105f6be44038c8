// The records of a layout stream and the one placement rule that turns them into layer
// slots. Every program that addresses a layer keeps its layout in LayoutRecords (the
// handler LayoutLoader fills) and derives slots with WalkTracks or WalkSlots, adding only
// its own policy for an id met twice.
//
// The rule: from slot kOffsetBase on, each track in stream order takes nos blocks of B
// slots, B being the sum of its data's sizes; block k is sector k's, and within every block
// the data lie back to back in stream order. A track without sectors or without data takes
// no slots. The layer size is the slot after the last block.
#ifndef OSTREL_LO_LAYOUT_H_
#define OSTREL_LO_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bc/index.h"
#include "lo.pb.h"

namespace lo {

// One track with the data and sector records that follow it in the stream.
struct TrackRecords {
  std::unique_ptr<Track> track;
  std::vector<std::unique_ptr<Data>> data;
  std::vector<std::unique_ptr<Sector>> sectors;
};

// Every record of a layout stream, owned, grouped by track in stream order.
class LayoutRecords {
 public:
  LayoutRecords() = default;
  LayoutRecords(const LayoutRecords&) = delete;
  LayoutRecords& operator=(const LayoutRecords&) = delete;

  // Each takes ownership of the record. Data and sectors belong to the track added last;
  // one that comes before any track (no layout stream holds such) is discarded.
  void AddTrack(Track* track);
  void AddData(Data* data);
  void AddSector(Sector* sector);

  const std::vector<TrackRecords>& tracks() const { return tracks_; }

 private:
  std::vector<TrackRecords> tracks_;
};

// The largest layer and sector block: slots are int32 in filters and flows.
constexpr std::int64_t kMaxSlots = INT32_MAX;

// One track as the placement rule lays it out.
struct Block {
  std::size_t track_index;  // the track's place in the stream, from 0
  const TrackRecords& records;
  int first_slot;                     // where sector 0's block starts
  int size;                           // B, the sum of the data's sizes
  const std::vector<int>& positions;  // each data's first slot counted from its block's

  const Track& track() const { return *records.track; }
  // The first slot of sector k's block.
  int SectorSlot(std::size_t k) const { return first_slot + static_cast<int>(k) * size; }
};

// One quantity of one sector as placed in the layer.
struct Slot {
  const Block& block;
  std::size_t sector_index;  // k, counted within the track
  std::size_t data_index;    // counted within the track
  int slot;                  // the data's first slot in the layer

  const Track& track() const { return block.track(); }
  const Sector& sector() const { return *block.records.sectors[sector_index]; }
  const Data& data() const { return *block.records.data[data_index]; }
};

// True when data's size is 0 or more; otherwise prints "negative size of Data " with its
// name and size and returns false.
bool CheckDataSize(const Data& data);

// The layer size of records by the placement rule, summed in 64 bits. Nullopt after a
// message when a Data.size is negative or the layer or a sector block would hold more than
// kMaxSlots slots.
std::optional<int> LayerSize(const LayoutRecords& records);

// Calls visit(const Block&) for every track in stream order, tracks without sectors
// included, and returns the layer size. When LayerSize fails, returns nullopt without a
// call.
template <class Visit>
std::optional<int> WalkTracks(const LayoutRecords& records, Visit visit) {
  std::optional<int> layer_size = LayerSize(records);
  if (!layer_size) return std::nullopt;
  int offset = bc::kOffsetBase;
  std::vector<int> positions;
  const std::vector<TrackRecords>& tracks = records.tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TrackRecords& t = tracks[i];
    positions.clear();
    int size = 0;
    for (const std::unique_ptr<Data>& d : t.data) {
      positions.push_back(size);
      size += d->size();
    }
    visit(Block{i, t, offset, size, positions});
    offset += static_cast<int>(t.sectors.size()) * size;
  }
  return offset;
}

// Calls visit(const Slot&) for every (track, sector, data) in layer order and returns the
// layer size; nullopt without a call as WalkTracks.
template <class Visit>
std::optional<int> WalkSlots(const LayoutRecords& records, Visit visit) {
  return WalkTracks(records, [&visit](const Block& b) {
    for (std::size_t k = 0; k < b.records.sectors.size(); ++k) {
      int base = b.SectorSlot(k);
      for (std::size_t j = 0; j < b.positions.size(); ++j)
        visit(Slot{b, k, j, base + b.positions[j]});
    }
  });
}

}  // namespace lo

#endif
