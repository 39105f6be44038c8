// ostrel-overwrite: writes the model's per-instance target values (the rows of sprinkles)
// into a layer at the slots the layout gives them: DATA in, OUTPUT out, one layer each.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/driver.h"
#include "db/sprinkle-loader.h"
#include "fail.h"
#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "options.h"
#include "uuid_text.h"

namespace {

const char kSynopsis[] = "ostrel-overwrite DB LAYOUT DATA OUTPUT";

// A quantity within one sector block of its track.
struct Item {
  int offset;  // from the block's first slot
  int size;
};

// Per track id: each data id's place in a sector block.
typedef std::unordered_map<std::string, std::unordered_map<int, Item>> DataOffsetMap;
// Per track id: the first slot of each of its sectors' blocks. A sector is looked up within
// the track of the row that names it, so a target never lands in another track's block.
typedef std::unordered_map<std::string, std::unordered_map<std::string, int>> SectorOffsetMap;

// Fills both maps by the placement rule and returns the layer size; nullopt after the
// walker's message. Of a track id, a data id within a track or a sector id within a track
// met twice, the first one is kept; a later track of a kept id is left out whole.
std::optional<int> Calculate(const lo::LayoutRecords& records, DataOffsetMap* dom,
                             SectorOffsetMap* som) {
  return lo::WalkTracks(records, [dom, som](const lo::Block& b) {
    auto [data, added] = dom->try_emplace(b.track().id());
    if (!added) return;
    for (std::size_t j = 0; j < b.positions.size(); ++j) {
      const lo::Data& d = *b.records.data[j];
      data->second.try_emplace(d.id(), Item{b.positions[j], d.size()});
    }
    std::unordered_map<std::string, int>& sectors = (*som)[b.track().id()];
    for (std::size_t k = 0; k < b.records.sectors.size(); ++k)
      sectors.try_emplace(b.records.sectors[k]->id(), b.SectorSlot(k));
  });
}

bool Report(const std::string& message) {
  std::cerr << message << std::endl;
  return false;
}

// Stores each target value at the first slot of its quantity in its sector.
class TargetHandler {
 public:
  TargetHandler(const DataOffsetMap* dom, const SectorOffsetMap* som, std::vector<double>* data)
      : dom_(dom), som_(som), data_(data) {}
  TargetHandler(const TargetHandler&) = delete;
  TargetHandler& operator=(const TargetHandler&) = delete;

  bool Handle(const std::string& track_id, const std::string& sector_id, sqlite3_int64 pq_id,
              double value) {
    auto track = dom_->find(track_id);
    if (track == dom_->end()) return Report("unknown track: " + UuidText(track_id.data()));
    auto item = pq_id < INT32_MIN || pq_id > INT32_MAX
                    ? track->second.end()
                    : track->second.find(static_cast<int>(pq_id));
    if (item == track->second.end())
      return Report("unknow physical-quantity-id: " + std::to_string(pq_id));
    const std::unordered_map<std::string, int>& sectors = som_->at(track_id);
    auto sector = sectors.find(sector_id);
    if (sector == sectors.end()) return Report("unknown track: " + UuidText(sector_id.data()));
    // A quantity of size 0 has no slot of its own: its offset is the next one's first slot.
    std::int64_t slot = std::int64_t{sector->second} + item->second.offset;
    if (item->second.size <= 0 || slot >= static_cast<std::int64_t>(data_->size()))
      return Report("no slot for physical-quantity-id: " + std::to_string(pq_id));
    (*data_)[static_cast<std::size_t>(slot)] = value;
    return true;
  }

 private:
  const DataOffsetMap* dom_;
  const SectorOffsetMap* som_;
  std::vector<double>* data_;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  if (argc != 5) {
    std::cerr << kSynopsis << std::endl;
    return argc == 2 && IsHelpArgument(argv[1]) ? 0 : 1;
  }
  const std::string data_path = argv[3], output = argv[4];

  DataOffsetMap dom;
  SectorOffsetMap som;
  std::optional<int> layer_size;
  {
    lo::LayoutRecords records;
    if (!lo::LayoutLoader(argv[2]).Load(&records)) return 1;
    layer_size = Calculate(records, &dom, &som);
    if (!layer_size) return 1;
  }
  google::protobuf::ShutdownProtobufLibrary();

  // The layer grows with what DATA brings, so that the size of a damaged layout takes no
  // more memory than the file holds.
  std::vector<double> data;
  {
    std::ifstream ifs(data_path, std::ios::binary);
    if (!ifs.is_open()) Fail("could not open " + data_path);
    const std::size_t size = static_cast<std::size_t>(*layer_size);
    constexpr std::size_t kPiece = 1 << 17;
    while (data.size() < size) {
      std::size_t old = data.size();
      data.resize(old + std::min(kPiece, size - old));
      if (!ifs.read(reinterpret_cast<char*>(data.data() + old),
                    static_cast<std::streamsize>((data.size() - old) * sizeof(double))))
        Fail("missing or short input");
    }
  }
  {
    // Only read: a mistyped path fails to open instead of leaving an empty database behind.
    db::Driver driver(argv[1], db::Driver::kReadOnly);
    TargetHandler handler(&dom, &som, &data);
    if (!db::SprinkleLoader(driver.db()).Load(&handler)) return 1;
  }

  std::ofstream ofs(output, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) Fail("could not open " + output);
  if (!ofs.write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size() * sizeof(double))))
    Fail("failed to write output");
  ofs.close();
  if (!ofs) Fail("failed to write output file: " + output);
  return 0;
}
