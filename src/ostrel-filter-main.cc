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

// The selected (sector, name) pairs; a sector is its 16 UUID bytes.
class Spec {
 public:
  Spec() = default;
  Spec(const Spec&) = delete;
  Spec& operator=(const Spec&) = delete;

  void AddSpec(const boost::uuids::uuid& sector, const char* name) {
    m_[std::string(reinterpret_cast<const char*>(sector.data), kUuidBytesSize)].insert(name);
  }

  bool Contains(const std::string& sector_id, const std::string& name) const {
    auto it = m_.find(sector_id);
    return it != m_.end() && it->second.count(name) != 0;
  }

 private:
  std::unordered_map<std::string, std::unordered_set<std::string>> m_;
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

// The time column, then a column for every selected quantity in layer order; returns the
// layer size, or nullopt after the walker's message.
std::optional<int> Fill(const lo::LayoutRecords& layout, const std::string& time_unit,
                        const Spec& spec, std::vector<filter::Column>* columns) {
  filter::Column time;
  time.set_position(bc::kIndexTime);
  time.set_size(1);
  time.set_uuid(std::string(kUuidBytesSize, '\0'));
  time.set_id(0);
  time.set_name("time");
  time.set_unit(time_unit);
  columns->push_back(std::move(time));
  return lo::WalkSlots(layout, [&spec, columns](const lo::Slot& s) {
    const lo::Sector& sector = s.sector();
    const lo::Data& data = s.data();
    if (!spec.Contains(sector.id(), data.name())) return;
    filter::Column column;
    column.set_position(s.slot);
    column.set_size(data.size());
    column.set_uuid(sector.id());
    column.set_id(data.id());
    column.set_name(data.name());
    column.set_unit(data.unit());
    if (sector.has_label()) column.set_label(sector.label());
    columns->push_back(std::move(column));
  });
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" DB SPEC LAYOUT OUTPUT");
  table.options().add_options()
      ("db", po::value<std::string>(), "Input database file")
      ("spec", po::value<std::string>(), "Input spec file")
      ("layout", po::value<std::string>(), "Input layout file")
      ("output", po::value<std::string>(), "Output file");
  const char* const operands[] = {"db", "spec", "layout", "output"};
  for (const char* operand : operands) table.positional().add(operand, 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  for (const char* operand : operands) {
    if (!vm.count(operand)) table.ExitWithUsage(argv[0], 1);
  }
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
  std::vector<filter::Column> columns;
  std::optional<int> layer_size = Fill(layout, time_unit, spec, &columns);
  if (!layer_size) return 1;

  std::ofstream ofs(output, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) Fail("could not open output file: " + output);
  filter::Header header;
  header.set_size(*layer_size);
  if (!PackToOstream(header, &ofs)) Fail("failed to pack Header");
  for (const filter::Column& column : columns) {
    if (!PackToOstream(column, &ofs)) Fail("failed to pack Column");
  }
  ofs.close();
  if (!ofs) Fail("failed to write output file: " + output);
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
