// ostrel-unitoftime: reads a model's unit stream and writes its time units, each reduced to
// a fraction of the second, as a pack stream of ipc.TimeUnit records in ascending id order,
// or with --text as lines "ID NAME D N".
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bc/binary.h"
#include "bc/pack.h"
#include "fail.h"
#include "ipc.pb.h"
#include "jobs/time_unit.h"
#include "options.h"

namespace {

// Reads every record of the unit stream; a repeated id keeps the first unit.
void ReadUnits(std::istream& is, jobs::UnitTable* table) {
  while (is.peek() != std::char_traits<char>::eof()) {
    unit::Unit u;
    if (!UnpackFromIstream(u, is)) Fail("could not read Unit");
    table->emplace(u.id(), u);
  }
  if (is.bad()) Fail("could not read Unit");
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" [PATH]");
  table.options().add_options()("input", po::value<std::string>(), "Input file name")(
      "text", "Specify plain text output");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  RequestBinaryStdio();

  jobs::UnitTable units;
  if (vm.count("input")) {
    const std::string& path = vm["input"].as<std::string>();
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail("could not open file: " + path);
    ReadUnits(file, &units);
  } else {
    ReadUnits(std::cin, &units);
  }

  const bool text = vm.count("text") > 0;
  for (const auto& entry : units) {
    jobs::Seconds s;
    if (!jobs::IsOfTime(units, entry.first, &s, std::cerr)) continue;
    if (text) {
      std::printf("%d %s %" PRId64 " %" PRId64 "\n", entry.first, entry.second.name().c_str(),
                  s.d, s.n);
    } else {
      ipc::TimeUnit tu;
      tu.set_name(entry.second.name());
      tu.set_d(s.d);
      tu.set_n(s.n);
      tu.set_id(entry.first);
      if (!PackToOstream(tu, &std::cout)) Fail("failed to pack TimeUnit");
    }
  }
  if (text ? std::fflush(stdout) != 0 || std::ferror(stdout) : !std::cout.flush()) {
    Fail(text ? "failed to write standard output" : "failed to pack TimeUnit");
  }
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
