// ostrel-filter: writes the filter stream of a model, which stretches of the layer go into
// result rows: the time column, then every (sector, quantity) pair that spec.txt selects,
// in layer order, at the slot the layout stream gives it.
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "bc/index.h"
#include "bc/pack.h"
#include "db/driver.h"
#include "fail.h"
#include "filter.pb.h"
#include "filter/spec_loader.h"
#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "options.h"
#include "uuid_text.h"

namespace {

// The selected (sector, name) pairs; a sector is its 16 UUID bytes. Lines of one sector and
// slots of one sector come one after the other, so the set of the sector met last is kept
// at hand.
class Spec {
 public:
  Spec() = default;
  Spec(const Spec&) = delete;
  Spec& operator=(const Spec&) = delete;

  void AddSpec(const boost::uuids::uuid& sector, const char* name) {
    key_.assign(reinterpret_cast<const char*>(sector.data), kUuidBytesSize);
    if (!added_ || added_->first != key_) added_ = &*m_.try_emplace(key_).first;
    added_->second.insert(name);
  }

  bool Contains(const std::string& sector_id, const std::string& name) const {
    if (!found_ || found_->first != sector_id) {
      auto it = m_.find(sector_id);
      if (it == m_.end()) return false;
      found_ = &*it;
    }
    return found_->second.count(name) != 0;
  }

 private:
  typedef std::unordered_map<std::string, std::unordered_set<std::string>> Map;
  Map m_;
  std::string key_;
  Map::value_type* added_ = nullptr;
  mutable const Map::value_type* found_ = nullptr;
};

// The name of the model's time unit: the first row of the view time_unit, empty when it
// has none or its name is NULL.
class TimeUnitLoader {
 public:
  // Prepares the query (a failure ends the program).
  explicit TimeUnitLoader(sqlite3* db) : stmt_(db, "SELECT * from time_unit") {}

  // False after the step message when the step yields neither a row nor the end.
  bool Load(std::string* unit) {
    int rc = stmt_.Step();
    if (rc == SQLITE_ROW) {
      *unit = db::ColumnText(stmt_.get(), 0);
      return true;
    }
    if (rc == SQLITE_DONE) return true;
    return db::ReportStep(rc);
  }

 private:
  db::Statement stmt_;
};

// One selected quantity: the records it comes from and its first slot.
struct Selected {
  const lo::Sector* sector;
  const lo::Data* data;
  int slot;
};

// Appends every selected quantity in layer order; returns the layer size, or nullopt after
// the walker's message.
std::optional<int> Fill(const lo::LayoutRecords& layout, const Spec& spec,
                        std::vector<Selected>* columns) {
  return lo::WalkSlots(layout, [&spec, columns](const lo::Slot& s) {
    if (spec.Contains(s.sector().id(), s.data().name()))
      columns->push_back(Selected{&s.sector(), &s.data(), s.slot});
  });
}

// Writes the filter stream: the header, the time column, then the selected columns. Fails
// the program with the message of the first record that cannot be written.
void WriteFilter(int layer_size, const std::string& time_unit,
                 const std::vector<Selected>& selected, std::ostream* os) {
  filter::Header header;
  header.set_size(layer_size);
  if (!PackToOstream(header, os)) Fail("failed to pack Header");
  filter::Column column;
  column.set_position(bc::kIndexTime);
  column.set_size(1);
  column.set_uuid(std::string(kUuidBytesSize, '\0'));
  column.set_id(0);
  column.set_name("time");
  column.set_unit(time_unit);
  if (!PackToOstream(column, os)) Fail("failed to pack Column");
  for (const Selected& s : selected) {
    column.Clear();
    column.set_position(s.slot);
    column.set_size(s.data->size());
    column.set_uuid(s.sector->id());
    column.set_id(s.data->id());
    column.set_name(s.data->name());
    column.set_unit(s.data->unit());
    if (s.sector->has_label()) column.set_label(s.sector->label());
    if (!PackToOstream(column, os)) Fail("failed to pack Column");
  }
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" DB SPEC LAYOUT OUTPUT");
  table.AddOperand("db", "Input database file");
  table.AddOperand("spec", "Input spec file");
  table.AddOperand("layout", "Input layout file");
  table.AddOperand("output", "Output file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);
  const std::string& output = vm["output"].as<std::string>();

  std::string time_unit;
  {
    // Only read: a mistyped path fails to open instead of leaving an empty database behind.
    db::Driver driver(vm["db"].as<std::string>(), db::Driver::kReadOnly);
    if (!TimeUnitLoader(driver.db()).Load(&time_unit)) return 1;
  }
  Spec spec;
  if (!filter::SpecLoader(vm["spec"].as<std::string>()).Load(&spec)) return 1;
  lo::LayoutRecords layout;
  if (!lo::LayoutLoader(vm["layout"].as<std::string>()).Load(&layout)) return 1;
  std::vector<Selected> selected;
  std::optional<int> layer_size = Fill(layout, spec, &selected);
  if (!layer_size) return 1;

  std::ofstream ofs(output, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) Fail("could not open output file: " + output);
  WriteFilter(*layer_size, time_unit, selected, &ofs);
  ofs.close();
  if (!ofs) Fail("failed to write output file: " + output);
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
