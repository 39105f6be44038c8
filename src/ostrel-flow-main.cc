// ostrel-flow: writes the flow file of a model on standard output, one line per row of
// reaches: the layer slot of the output quantity and that of the input quantity it feeds,
// -1 for a quantity that its occurrence's module does not have.
#include <sqlite3.h>

#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/driver.h"
#include "db/reach-loader.h"
#include "fail.h"
#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "options.h"
#include "uuid_text.h"

namespace {

const char kSynopsis[] = "ostrel-flow DB LAYOUT";

// The slot of every (sector, data id) of a layout. A sector id met again, and a data id
// met again within a track, stand for the last one.
class Layout {
 public:
  // Lays records out; false after the walker's message.
  bool Calculate(const lo::LayoutRecords& records) {
    return lo::WalkTracks(records, [this](const lo::Block& b) {
             std::unordered_map<int, int>& positions = positions_.emplace_back();
             for (std::size_t j = 0; j < b.positions.size(); ++j)
               positions[b.records.data[j]->id()] = b.positions[j];
             for (std::size_t k = 0; k < b.records.sectors.size(); ++k)
               sectors_[b.records.sectors[k]->id()] = Place{b.track_index, b.SectorSlot(k)};
           })
        .has_value();
  }

  bool HasSector(const std::string& sector) const { return sectors_.count(sector) != 0; }

  // The slot of data id in sector, -1 when the sector's track has no such data; the sector
  // must be one of the layout (HasSector).
  int GetOffset(const std::string& sector, int id) const {
    const Place& place = sectors_.at(sector);
    const std::unordered_map<int, int>& positions = positions_[place.track];
    auto it = positions.find(id);
    return it == positions.end() ? -1 : place.first_slot + it->second;
  }

 private:
  struct Place {
    std::size_t track;  // index into positions_
    int first_slot;     // of the sector's block
  };
  std::vector<std::unordered_map<int, int>> positions_;  // per track: data id to position
  std::unordered_map<std::string, Place> sectors_;
};

// Appends one flow line per reach to the text; a reach whose occurrence is no sector of
// the layout stops the loader with a message.
class ReachHandler {
 public:
  ReachHandler(const Layout* layout, std::string* text) : layout_(layout), text_(text) {}

  bool Handle(const std::string& output_uuid, int output_id, const std::string& input_uuid,
              int input_id) {
    for (const std::string* sector : {&output_uuid, &input_uuid}) {
      if (!layout_->HasSector(*sector)) {
        std::cerr << "sector of reach not in layout: " << UuidText(sector->data()) << std::endl;
        return false;
      }
    }
    *text_ += std::to_string(layout_->GetOffset(output_uuid, output_id));
    *text_ += ' ';
    *text_ += std::to_string(layout_->GetOffset(input_uuid, input_id));
    *text_ += '\n';
    return true;
  }

 private:
  const Layout* layout_;
  std::string* text_;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  if (argc != 3) {
    std::cerr << kSynopsis << std::endl;
    return argc == 2 && IsHelpArgument(argv[1]) ? 0 : 1;
  }
  Layout layout;
  {
    lo::LayoutRecords records;
    if (!lo::LayoutLoader(argv[2]).Load(&records) || !layout.Calculate(records)) return 1;
  }
  // The flow file is written whole once every reach has been read, so that a failure
  // leaves no partial file of plausible lines.
  std::string text;
  {
    // Only read: a mistyped path fails to open instead of leaving an empty database behind.
    db::Driver driver(argv[1], db::Driver::kReadOnly);
    ReachHandler handler(&layout, &text);
    if (!db::ReachLoader(driver.db()).Load(&handler)) return 1;
  }
  std::cout << text;
  if (!std::cout.flush()) Fail("failed to write standard output");
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
