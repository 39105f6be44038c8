// Fuzz target pack: pack streams. The first byte picks what reads the rest: the record
// reader for one message type of every schema (records read until one fails), the layout
// loader with the layout records and the placement rule over them, or the filter loader.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "bc.pb.h"
#include "bc/pack.h"
#include "filter.pb.h"
#include "filter/filter_loader.h"
#include "ipc.pb.h"
#include "lo.pb.h"
#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "phml.pb.h"
#include "scratch.h"
#include "unit.pb.h"

namespace {

template <typename T>
void UnpackAll(const std::string& bytes) {
  std::istringstream is(bytes);
  T message;
  while (UnpackFromIstream(message, &is)) message.Clear();
}

typedef void (*Unpack)(const std::string&);

const Unpack kUnpacks[] = {
    UnpackAll<bc::Header>,      UnpackAll<bc::SectionHeader>,
    UnpackAll<bc::BlockHeader>, UnpackAll<bc::Br>,
    UnpackAll<bc::Jmp>,         UnpackAll<bc::Call1>,
    UnpackAll<bc::Call2>,       UnpackAll<bc::Lb>,
    UnpackAll<bc::Ld>,          UnpackAll<bc::Gen1>,
    UnpackAll<bc::Gen2>,        UnpackAll<bc::Load>,
    UnpackAll<bc::Loadi>,       UnpackAll<bc::Store>,
    UnpackAll<bc::Code>,        UnpackAll<filter::Header>,
    UnpackAll<filter::Column>,  UnpackAll<ipc::TimeUnit>,
    UnpackAll<ipc::SimulationTrack>, UnpackAll<lo::Track>,
    UnpackAll<lo::Sector>,      UnpackAll<lo::Data>,
    UnpackAll<phml::TimeDiscretization>, UnpackAll<phml::RandomGenerator>,
    UnpackAll<phml::SimulationTimeSpan>, UnpackAll<phml::NumericalConfiguration>,
    UnpackAll<unit::Element>,   UnpackAll<unit::Unit>,
};
constexpr size_t kNumUnpacks = sizeof(kUnpacks) / sizeof(kUnpacks[0]);

void LoadLayout(const std::string& path) {
  lo::LayoutRecords records;
  if (!lo::LayoutLoader(path).Load(&records)) return;
  lo::WalkSlots(records, [](const lo::Slot&) {});
}

// Keeps what a filter reader keeps: the header's size and each column's fields.
struct Columns {
  void ReadHeader(int header_size) { size = header_size; }
  void ReadColumn(filter::Column* column) {
    names += column->name();
    names += column->unit();
    positions += column->position();
  }
  int size = 0;
  std::string names;
  long long positions = 0;
};

void LoadFilter(const std::string& path) {
  Columns columns;
  filter::FilterLoader(path).Load(&columns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t pick = data[0] % (kNumUnpacks + 2);
  if (pick < kNumUnpacks) {
    kUnpacks[pick](std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  std::string path = fuzz::WriteScratch("stream", data + 1, size - 1);
  if (pick == kNumUnpacks) {
    LoadLayout(path);
  } else {
    LoadFilter(path);
  }
  return 0;
}
