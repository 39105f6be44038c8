// ostrel-unit: writes the units of a loaded model, each with its elements, as a pack stream
// of unit.Unit records on standard output, in the rowid order of the units table.
#include <sqlite3.h>

#include <iostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bc/binary.h"
#include "bc/pack.h"
#include "db/driver.h"
#include "fail.h"
#include "options.h"
#include "unit.pb.h"

namespace {

const char kUsage[] = "ostrel-unit DB";

// The elements of every unit, by the unit's rowid. The table is read once, in the order in
// which a query of one unit's elements returns them (the table's rowid order); a query per
// unit would scan the whole unindexed table for each unit.
class ElementLoader {
 public:
  explicit ElementLoader(sqlite3* db)
      : stmt_(db,
              "SELECT unit_rowid, unit_id, exponent, factor, multiplier, offset FROM "
              "elements") {
    db::EachRowOrFail(&stmt_, [this](sqlite3_stmt* s) {
      unit::Element element;
      element.set_unit_id(sqlite3_column_int(s, 1));
      double exponent = sqlite3_column_double(s, 2);
      int factor = sqlite3_column_int(s, 3);
      double multiplier = sqlite3_column_double(s, 4);
      double offset = sqlite3_column_double(s, 5);
      // A NaN differs from zero and is kept.
      if (factor != 0) element.set_factor(factor);
      if (!(exponent == 0)) element.set_exponent(exponent);
      if (!(multiplier == 0)) element.set_multiplier(multiplier);
      if (!(offset == 0)) element.set_offset(offset);
      elements_[sqlite3_column_int64(s, 0)].push_back(std::move(element));
    });
  }

  // Appends the unit's elements, each with the fields whose stored value is not zero.
  void Load(sqlite3_int64 unit_rowid, unit::Unit* unit) {
    auto found = elements_.find(unit_rowid);
    if (found == elements_.end()) return;
    for (unit::Element& element : found->second) unit->add_element()->Swap(&element);
    elements_.erase(found);
  }

 private:
  db::Statement stmt_;
  std::unordered_map<sqlite3_int64, std::vector<unit::Element>> elements_;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 2) ExitWithUsage(kUsage, 1);
  RequestBinaryStdio();
  {
    db::Driver driver(argv[1]);
    db::Statement units(driver.db(), "SELECT rowid, unit_id, name FROM units");
    ElementLoader loader(driver.db());
    db::EachRowOrFail(&units, [&loader](sqlite3_stmt* s) {
      sqlite3_int64 rowid = sqlite3_column_int64(s, 0);
      int unit_id = sqlite3_column_int(s, 1);
      // A unit must have a name (the record's field is required).
      if (db::IsNull(s, 2)) Fail("missing name of unit: " + std::to_string(unit_id));
      unit::Unit unit;
      unit.set_id(unit_id);
      unit.set_name(db::ColumnText(s, 2));
      loader.Load(rowid, &unit);
      if (!PackToOstream(unit, &std::cout)) Fail("failed to pack Unit");
    });
  }
  if (!std::cout.flush()) Fail("failed to pack Unit");
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
