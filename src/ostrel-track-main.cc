// ostrel-track FILTER: writes the track description of a task's result rows for the client:
// one ipc.SimulationTrack message whose four parallel lists hold, per filter column in row
// order, its key ("time" for the time slot, else the sector's UUID text, ":" and the name),
// its name, its module's name and its sector's label.
#include <iostream>
#include <string>

#include "bc/binary.h"
#include "bc/index.h"
#include "fail.h"
#include "filter/filter_loader.h"
#include "ipc.pb.h"
#include "options.h"
#include "uuid_text.h"

namespace {

class TrackHandler {
 public:
  explicit TrackHandler(ipc::SimulationTrack* track) : track_(track) {}

  void ReadHeader(int) {}

  void ReadColumn(filter::Column* column) {
    if (!ok_) return;
    if (column->position() == bc::kIndexTime) {
      track_->add_key("time");
    } else if (column->uuid().size() == kUuidBytesSize) {
      track_->add_key(UuidText(column->uuid().data()) + ":" + column->name());
    } else {
      // The filter writer always stores 16 bytes: anything else is a damaged stream.
      std::cerr << "invalid uuid of Column " << column->name() << ": " << column->uuid().size()
                << " bytes\n";
      ok_ = false;
      return;
    }
    track_->add_name(column->name());
    track_->add_scope_name(column->track_name());
    track_->add_label(column->label());
  }

  bool ok() const { return ok_; }

 private:
  ipc::SimulationTrack* track_;
  bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" FILTER");
  table.AddOperand("filter", "Input filter file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);
  RequestBinaryStdio();

  ipc::SimulationTrack track;
  TrackHandler handler(&track);
  if (!filter::FilterLoader(vm["filter"].as<std::string>()).Load(&handler) || !handler.ok()) {
    return 1;
  }
  if (!track.SerializeToOstream(&std::cout) || !std::cout.flush()) {
    Fail("failed to serialize SimulationTrack");
  }
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
