// ostrel-spec: prints the default output selection of a single run (spec.txt): one line per
// variable parameter and state of every sector, in layer order, the sector's UUID text, a
// blank and the quantity's name.
#include <iostream>
#include <string>

#include "fail.h"
#include "lo/layout_loader.h"
#include "lo/selection.h"
#include "options.h"
#include "uuid_text.h"

namespace {

// Prints the lines; false, before any line, after LayerSize's or CheckSectorIds' message.
bool PrintSpecs(const lo::LayoutRecords& records, std::ostream* os) {
  if (!lo::CheckSectorIds(records)) return false;
  return lo::WalkSelected(records, lo::kVariablesAndStates,
                          [os](const lo::Slot& s) {
                            *os << UuidText(s.sector().id().data()) << ' ' << s.data().name()
                                << '\n';
                          })
      .has_value();
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" LAYOUT");
  table.options().add_options()("input", po::value<std::string>(), "Input layout file");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  // Without a path the loader cannot open the empty one and says so.
  const std::string input = vm.count("input") ? vm["input"].as<std::string>() : "";

  lo::LayoutRecords records;
  if (!lo::LayoutLoader(input).Load(&records) || !PrintSpecs(records, &std::cout)) return 1;
  if (!std::cout.flush()) Fail("failed to write standard output");
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
