// Writing the lists of quantities.
#include "filter/quantity_list.h"

#include <iostream>
#include <string>

#include "bc/binary.h"
#include "bc/pack.h"
#include "filter.pb.h"
#include "filter/filter_loader.h"
#include "lo/layout_loader.h"
#include "options.h"
#include "uuid_text.h"

namespace filter {

// Both checks run before the first write, so a bad layout leaves os untouched. After that the
// header goes out, then one Column per slot the walk visits.
bool WriteQuantityList(const lo::LayoutRecords& records, lo::TypeSet types, std::ostream* os) {
  std::optional<int> layer_size = lo::LayerSize(records);
  if (!layer_size || !lo::CheckSectorIds(records)) return false;
  Header header;
  header.set_size(*layer_size);
  if (!PackToOstream(header, os)) return ReportFilter("failed to pack Header");
  bool ok = true;
  Column column;
  // The callback returns nothing to WalkSelected, so after a failed write ok turns the remaining
  // visits into no-ops.
  lo::WalkSelected(records, types, [&](const lo::Slot& s) {
    if (!ok) return;
    // One Column serves all slots; without Clear, a slot lacking a label or track name would
    // inherit the previous slot's.
    column.Clear();
    column.set_position(s.slot);
    column.set_size(s.data().size());
    column.set_uuid(UuidText(s.sector().id().data()));
    column.set_id(s.data().id());
    column.set_name(s.data().name());
    column.set_unit(s.data().unit());
    if (s.sector().has_label()) column.set_label(s.sector().label());
    if (s.track().has_name()) column.set_track_name(s.track().name());
    if (!PackToOstream(column, os)) ok = ReportFilter("failed to pack Column");
  });
  return ok;
}

int RunQuantityList(int argc, char** argv, lo::TypeSet types) {
  RequestBinaryStdio();
  OptionsTable table(" LAYOUT");
  table.AddOperand("layout", "Input layout file");
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) return table.PrintUsage(argv[0]), 1;
  // Tested before the operand, so help without LAYOUT still exits with 0.
  if (vm.count("help")) return table.PrintUsage(argv[0]), 0;
  if (!vm.count("layout")) return table.PrintUsage(argv[0]), 1;

  lo::LayoutRecords records;
  if (!lo::LayoutLoader(vm["layout"].as<std::string>()).Load(&records)) return 1;
  if (!WriteQuantityList(records, types, &std::cout)) return 1;
  // Buffered bytes may fail only here; unchecked, a truncated list would exit with 0.
  if (!std::cout.flush()) return ReportFilter("failed to write standard output"), 1;
  return 0;
}

}  // namespace filter
