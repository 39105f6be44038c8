// ostrel-isdh: writes the head of an ISDF result file for a filter: the header, one
// description and one unit per value of a step, and no steps. A column of size n stands for
// n values with the same description and unit. The filter is read whole and closed before
// the output is opened, so a bad filter leaves an existing output as it was.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "fail.h"
#include "filter.pb.h"
#include "filter/filter_loader.h"
#include "isdf/isdf.h"
#include "isdf/writer.h"
#include "options.h"
#include "uuid_text.h"

namespace {

// The descriptions and units blocks of a filter's columns, built as the loader reads them.
class Filter {
 public:
  Filter() = default;
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // The layer size plays no part in the head.
  void ReadHeader(int) {}

  // Appends the column's description and unit size times each. A column that cannot be
  // described, or would take the blocks past the format's 32-bit lengths, is refused before
  // anything of it is appended: the first refusal is kept for Check.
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
    const std::string description = Describe(*column);
    const std::string& unit = column->unit();
    const std::uint64_t n = static_cast<std::uint64_t>(column->size());
    if (!Fits(descriptions_, n, description, "descriptions") || !Fits(units_, n, unit, "units"))
      return;
    for (std::uint64_t i = 0; i < n; ++i) {
      isdf::AppendEntry(description, &descriptions_);
      isdf::AppendEntry(unit, &units_);
    }
    num_objs_ += static_cast<std::uint32_t>(n);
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
    isdf::SetBlocks(num_objs_, descriptions_, units_, &header);
    return isdf::WriteHeader(header, os) && isdf::WriteBlock(descriptions_, os) &&
           isdf::WriteBlock(units_, os);
  }

 private:
  // UUID text, ":" and the name, then "@" and the label when there is one; the name alone
  // for the nil UUID (the time column).
  static std::string Describe(const filter::Column& column) {
    const std::string& uuid = column.uuid();
    if (uuid.find_first_not_of('\0') == std::string::npos) return column.name();
    std::string text = UuidText(uuid.data()) + ":" + column.name();
    if (column.has_label()) text += "@" + column.label();
    return text;
  }

  // Whether n more entries of text fit in block; otherwise notes the refusal.
  bool Fits(const std::string& block, std::uint64_t n, const std::string& text, const char* name) {
    // n < 2^31 and an entry is less than 2^33 bytes long, so the sum fits in 64 bits.
    const std::uint64_t entry = 4 + static_cast<std::uint64_t>(text.size());
    if (block.size() + n * entry <= UINT32_MAX) return true;
    error_ = std::string(name) + " of the filter's columns exceed " + std::to_string(UINT32_MAX) +
             " bytes";
    return false;
  }

  std::uint32_t num_objs_ = 0;
  std::string descriptions_;
  std::string units_;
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
