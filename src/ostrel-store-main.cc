// ostrel-store: carries the target values that a batch job's parameter-set model computed
// into the job's copy of the model's layer. The values are read at the slots of the
// generated model's quantities "phsp:target<row id>"; the task database's phsp_targets row
// of that id names the sector (module occurrence) and quantity they go to, by Data.id for
// a PHML model and by Data.name otherwise. Only those slots of TARGET_DATA change.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "db/column.h"
#include "db/driver.h"
#include "lo/layout.h"
#include "lo/layout_loader.h"
#include "number_text.h"
#include "options.h"
#include "uuid_text.h"
#include "workspace/names.h"
#include "workspace/transaction.h"

namespace {

// The status of a task database without its model's format.
constexpr int kNoFormat = 254;  // -2 as an exit status

constexpr char kTargetPrefix[] = "phsp:target";

// Target row id in phsp_targets to the target value's slot in the source layer.
using TargetMap = std::map<int32_t, int>;
// Sector (its 16 bytes) to the key of a quantity to the value it gets.
using TargetValueMap = std::map<std::string, std::map<std::string, double>>;

bool Report(const std::string& message) {
  std::cerr << message << '\n';
  return false;
}

bool LoadLayout(const std::string& path, lo::LayoutRecords* records) {
  return lo::LayoutLoader(path).Load(records);
}

// The generated parameter-set model's layout.
class SourceLayout {
 public:
  bool Load(const std::string& path) { return LoadLayout(path, &records_); }

  // The slot of every target value, the first quantity of a row id kept; *layer_size gets
  // the layer's size. False after a message for a quantity that is not a static parameter.
  bool CollectTargets(TargetMap* targets, int* layer_size) const {
    bool ok = true;
    std::optional<int> size = lo::WalkSlots(records_, [&](const lo::Slot& s) {
      if (!ok) return;
      const lo::Data& data = s.data();
      if (data.type() != lo::Data::S) {
        ok = Report("unexpected data type: " + std::to_string(data.type()));
        return;
      }
      const std::string& name = data.name();
      if (name.compare(0, std::strlen(kTargetPrefix), kTargetPrefix) != 0) return;
      int id;
      if (!ReadLeadingInt(name.c_str() + std::strlen(kTargetPrefix), &id)) {
        ok = Report("row id out of range in the name " + name);
        return;
      }
      targets->emplace(id, s.slot);
    });
    if (!size) return false;
    *layer_size = *size;
    return ok;
  }

 private:
  lo::LayoutRecords records_;
};

// The model's own layout.
class TargetLayout {
 public:
  bool Load(const std::string& path) { return LoadLayout(path, &records_); }

  // Writes each value at the slot of its quantity, a static parameter or a state; other
  // quantities and every other byte stay. False when a slot cannot be reached or written.
  bool Rewrite(const std::string& format, const TargetValueMap& values, FILE* file) const {
    bool ok = true;
    const bool by_id = format == "phml";
    std::optional<int> size = lo::WalkSlots(records_, [&](const lo::Slot& s) {
      if (!ok) return;
      const lo::Data& data = s.data();
      if (data.type() != lo::Data::S && data.type() != lo::Data::X) return;
      auto sector = values.find(s.sector().id());
      if (sector == values.end()) return;
      auto value = sector->second.find(by_id ? std::to_string(data.id()) : data.name());
      if (value == sector->second.end()) return;
      ok = fseeko(file, static_cast<off_t>(s.slot) * sizeof(double), SEEK_SET) == 0 &&
           std::fwrite(&value->second, sizeof(double), 1, file) == 1;
    });
    return size && ok;
  }

 private:
  lo::LayoutRecords records_;
};

void ReportOpen(const std::string& path) { std::perror(path.c_str()); }

// Reads layer_size doubles of path, keeping the value at each target's slot; false after a
// message.
bool ReadSourceLayer(const std::string& path, int layer_size, const TargetMap& targets,
                     std::map<int, double>* slot_values) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return ReportOpen(path), false;
  std::map<int, double> wanted;
  for (const auto& [id, slot] : targets) wanted.emplace(slot, 0.0);
  // Read in blocks: a layer can be large, and only the target slots are kept.
  std::vector<double> block(4096);
  int read = 0;
  auto next = wanted.begin();
  while (read < layer_size) {
    std::size_t want =
        std::min<std::size_t>(block.size(), static_cast<std::size_t>(layer_size - read));
    std::size_t got = std::fread(block.data(), sizeof(double), want, file);
    for (; next != wanted.end() && next->first < read + static_cast<int>(got); ++next) {
      next->second = block[static_cast<std::size_t>(next->first - read)];
    }
    read += static_cast<int>(got);
    if (got < want) break;
  }
  std::fclose(file);
  if (read < layer_size) {
    return Report("could not read data with size: " + std::to_string(layer_size));
  }
  *slot_values = std::move(wanted);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" DB SOURCE_LAYOUT SOURCE_DATA TARGET_LAYOUT TARGET_DATA");
  table.AddOperand("db", "Input database file");
  table.AddOperand("source_layout", "Source layout file");
  table.AddOperand("source_data", "Source data file");
  table.AddOperand("target_layout", "Output layout file");
  table.AddOperand("target_data", "Output data file");
  po::variables_map vm;
  // Every operand is required, also with --help.
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  for (const char* operand :
       {"db", "source_layout", "source_data", "target_layout", "target_data"}) {
    if (!vm.count(operand)) table.ExitWithUsage(argv[0], 1);
  }
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  const std::string db_path = vm["db"].as<std::string>();
  const std::string target_data = vm["target_data"].as<std::string>();

  // Everything is read before TARGET_DATA is opened, so that a failure leaves it as it was.
  SourceLayout source;
  if (!source.Load(vm["source_layout"].as<std::string>())) return 1;
  TargetMap targets;
  int layer_size;
  if (!source.CollectTargets(&targets, &layer_size)) return 1;
  std::map<int, double> slot_values;
  if (!ReadSourceLayer(vm["source_data"].as<std::string>(), layer_size, targets, &slot_values)) {
    return 1;
  }

  std::string format;
  TargetValueMap values;
  {
    db::Driver driver(db_path.c_str(), db::Driver::kReadWrite, workspace::kOpenFailure);
    sqlite3* db = driver.db();
    int rc;
    db::Statement format_query(db, "SELECT format FROM model", &rc);
    if (!format_query.get()) {
      std::cerr << "failed to prepare statement: " << rc << " ("
                << workspace::SourceLocation(__FILE__, __LINE__) << ")\n";
      return kNoFormat;
    }
    rc = format_query.Step();
    if (rc != SQLITE_ROW) {
      std::cerr << "failed to step statement: " << rc << '\n';
      return kNoFormat;
    }
    if (db::IsNull(format_query.get(), 0)) return Report("NULL format in table model"), 1;
    format = db::ColumnText(format_query.get(), 0);

    db::Statement target_query(db, "SELECT uuid, id FROM phsp_targets WHERE rowid = ?", &rc);
    if (!target_query.get()) return Report("failed to prepare statement: " + std::to_string(rc)), 1;
    for (const auto& [id, slot] : targets) {
      if ((rc = target_query.BindInt(1, id)) != SQLITE_OK) {
        return Report("failed to bind rowid: " + std::to_string(rc)), 1;
      }
      if (target_query.Step() != SQLITE_ROW) {
        return Report("missing row with rowid " + std::to_string(id) + " in phsp_targets"), 1;
      }
      boost::uuids::uuid sector;
      if (!db::ColumnUuid(target_query.get(), 0, &sector)) return 1;
      if (db::IsNull(target_query.get(), 1)) {
        return Report("NULL id in phsp_targets row " + std::to_string(id)), 1;
      }
      values[std::string(reinterpret_cast<const char*>(sector.data), kUuidBytesSize)].emplace(
          db::ColumnText(target_query.get(), 1), slot_values.at(slot));
      target_query.Reset();
    }
  }

  FILE* file = std::fopen(target_data.c_str(), "r+b");
  if (!file) return ReportOpen(target_data), 1;
  TargetLayout target;
  bool ok = target.Load(vm["target_layout"].as<std::string>());
  bool written = ok && target.Rewrite(format, values, file);
  if (std::fclose(file) != 0 || (ok && !written)) {
    return Report("failed to write " + target_data), 1;
  }
  google::protobuf::ShutdownProtobufLibrary();
  return ok ? 0 : 1;
}
