// ostrel-isdh: writes the head of an ISDF result file for a filter: the header, one
// description and one unit per value of a step, and no steps. A column of size n stands for
// n values with the same description and unit. The filter is read whole and closed before
// the output is opened, so a bad filter leaves an existing output as it was.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fail.h"
#include "filter.pb.h"
#include "filter/filter_loader.h"
#include "isdf/isdf.h"
#include "isdf/writer.h"
#include "options.h"
#include "uuid_text.h"

namespace {

// The descriptions and units of a filter's columns, gathered as the loader reads them: one
// description and one unit per column with the number of values it stands for, so that a
// column of many values takes no more memory than one.
class Filter {
 public:
  Filter() = default;
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // The layer size plays no part in the head.
  void ReadHeader(int) {}

  // Counts the column's description and unit size times each. A column that cannot be
  // described, or would take the blocks past the format's 32-bit lengths, is refused before
  // anything of it is counted: the first refusal is kept for Check.
  void ReadColumn(filter::Column* column) {
    if (!error_.empty()) return;
    if (column->size() < 0) {
      error_ = "negative size of Column " + column->name() + ": " + std::to_string(column->size());
      return;
    }
    if (column->uuid().size() != kUuidBytesSize) {
      error_ = "invalid uuid of Column " + column->name() + ": " +
               std::to_string(column->uuid().size()) + " bytes";
      return;
    }
    if (column->size() == 0) return;
    Values values{Entry(Describe(*column)), Entry(column->unit()),
                  static_cast<std::uint64_t>(column->size())};
    if (!Fits(num_bytes_descs_, values.n, values.description, "descriptions") ||
        !Fits(num_bytes_units_, values.n, values.unit, "units"))
      return;
    num_objs_ += values.n;
    num_bytes_descs_ += values.n * values.description.size();
    num_bytes_units_ += values.n * values.unit.size();
    columns_.push_back(std::move(values));
  }

  // False after the line of the first refused column.
  bool Check() const {
    if (error_.empty()) return true;
    std::cerr << error_ << std::endl;
    return false;
  }

  // Writes the header and both blocks; true when the stream took every byte.
  bool Write(std::ostream* os) const {
    isdf::ISDFHeader header;
    header.num_objs = static_cast<std::uint32_t>(num_objs_);
    header.num_bytes_descs = static_cast<std::uint32_t>(num_bytes_descs_);
    header.num_bytes_units = static_cast<std::uint32_t>(num_bytes_units_);
    if (!isdf::WriteHeader(header, os)) return false;
    for (const Values& v : columns_) {
      if (!Repeat(v.description, v.n, os)) return false;
    }
    for (const Values& v : columns_) {
      if (!Repeat(v.unit, v.n, os)) return false;
    }
    return true;
  }

 private:
  // One column: the entries of its description and its unit, and how many values share them.
  struct Values {
    std::string description;
    std::string unit;
    std::uint64_t n;
  };

  // UUID text, ":" and the name, then "@" and the label when there is one; the name alone
  // for the nil UUID (the time column).
  static std::string Describe(const filter::Column& column) {
    const std::string& uuid = column.uuid();
    if (uuid.find_first_not_of('\0') == std::string::npos) return column.name();
    std::string text = UuidText(uuid.data()) + ":" + column.name();
    if (column.has_label()) text += "@" + column.label();
    return text;
  }

  // The block entry of text: its length and its bytes; empty when the text is too long for a
  // 32-bit length, which Fits then refuses.
  static std::string Entry(const std::string& text) {
    std::string entry;
    isdf::AppendEntry(text, &entry);
    return entry;
  }

  // Whether n more entries fit in a block of size bytes; otherwise notes the refusal.
  bool Fits(std::uint64_t size, std::uint64_t n, const std::string& entry, const char* name) {
    // n < 2^31 and an entry is less than 2^33 bytes long, so the sum fits in 64 bits.
    if (!entry.empty() && size + n * entry.size() <= UINT32_MAX) return true;
    error_ = std::string(name) + " of the filter's columns exceed " + std::to_string(UINT32_MAX) +
             " bytes";
    return false;
  }

  // Writes entry n times, many at a time.
  static bool Repeat(const std::string& entry, std::uint64_t n, std::ostream* os) {
    const std::uint64_t per_write = std::min<std::uint64_t>(n, 1 + (1 << 16) / entry.size());
    std::string entries;
    for (std::uint64_t i = 0; i < per_write; ++i) entries += entry;
    while (n > 0) {
      const std::uint64_t now = std::min(n, per_write);
      if (!os->write(entries.data(), static_cast<std::streamsize>(now * entry.size())))
        return false;
      n -= now;
    }
    return true;
  }

  std::uint64_t num_objs_ = 0;
  std::uint64_t num_bytes_descs_ = 0;
  std::uint64_t num_bytes_units_ = 0;
  std::vector<Values> columns_;
  std::string error_;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" FILTER OUTPUT");
  table.options().add_options()("filter", po::value<std::string>(), "Filter file name")(
      "output", po::value<std::string>(), "Output file");
  table.positional().add("filter", 1).add("output", 1);
  po::variables_map vm;
  // Help alone is a usage error: the head needs both paths, and -h with them exits with 0.
  if (!table.Parse(argc, argv, &vm) || !vm.count("filter") || !vm.count("output"))
    table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  const std::string& output = vm["output"].as<std::string>();

  Filter filter;
  {
    filter::FilterLoader loader(vm["filter"].as<std::string>());
    if (!loader.Load(&filter) || !filter.Check()) return 1;
  }
  google::protobuf::ShutdownProtobufLibrary();

  std::ofstream ofs(output, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) Fail("could not open output file: " + output);
  bool written = filter.Write(&ofs);
  if (written) ofs.close();
  if (!written || !ofs) Fail("failed to write output file: " + output);
  return 0;
}
