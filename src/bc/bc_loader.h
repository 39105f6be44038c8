// BcLoader: reads a bytecode file (one Header, nos SectionHeader records, the BlockHeader
// records of all sections, the Code records of all blocks, nothing after them) and hands
// every record to a processor as it is read.
#ifndef OSTREL_BC_BC_LOADER_H_
#define OSTREL_BC_BC_LOADER_H_

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "bc.pb.h"
#include "bc/pack.h"

namespace bc {

// Prints message and a line feed on standard error; returns false.
bool ReportBc(const std::string& message);

// True when count is 0 or more; otherwise prints "negative " field ": " count and returns
// false.
bool CheckCount(const char* field, std::int32_t count);

// Adds count to *sum; false after "too many " what ": " and the sum when the sum passes
// INT32_MAX, the most records the engine indexes with an int.
bool AddToSum(const char* what, std::int32_t count, std::int64_t* sum);

class BcLoader {
 public:
  // Opens path in binary mode; a failure to open is reported by Load.
  explicit BcLoader(const std::string& path) : ifs_(path, std::ios::binary) {}
  BcLoader(const BcLoader&) = delete;
  BcLoader& operator=(const BcLoader&) = delete;

  const Header& header() const { return header_; }

  // Reads the whole file into p through p->AddSectionHeader, p->AddBlockHeader and
  // p->AddCode (each taking its record by rvalue), and stores the header's nol in *nol
  // unless nol is null. Nothing is sized from the counts the file states: the records are
  // taken as they arrive, so a count far beyond the file fails when the file ends. False
  // after one line on standard error: "failed to open bc file"; "could not read " and the
  // record due (Header, SectionHeader, BlockHeader, Code) when it is missing, truncated or
  // unparsable; "negative nos: ", "negative nob: " or "negative noc: " and the count;
  // "too many blocks: " or "too many codes: " and the sum when the blocks of all sections
  // or the codes of all blocks pass INT32_MAX; "trailing bytes after the last record".
  template <class Processor>
  bool Load(int* nol, Processor* p) {
    if (!ifs_.is_open()) return ReportBc("failed to open bc file");
    if (!UnpackFromIstream(header_, &ifs_)) return ReportBc("could not read Header");
    if (nol) *nol = header_.nol();
    if (!CheckCount("nos", header_.nos())) return false;
    std::int64_t blocks = 0;
    for (std::int32_t i = 0; i < header_.nos(); ++i) {
      SectionHeader sh;
      if (!UnpackFromIstream(sh, &ifs_)) return ReportBc("could not read SectionHeader");
      if (!CheckCount("nob", sh.nob()) || !AddToSum("blocks", sh.nob(), &blocks)) return false;
      p->AddSectionHeader(std::move(sh));
    }
    std::int64_t codes = 0;
    for (std::int64_t i = 0; i < blocks; ++i) {
      BlockHeader bh;
      if (!UnpackFromIstream(bh, &ifs_)) return ReportBc("could not read BlockHeader");
      if (!CheckCount("noc", bh.noc()) || !AddToSum("codes", bh.noc(), &codes)) return false;
      p->AddBlockHeader(std::move(bh));
    }
    for (std::int64_t i = 0; i < codes; ++i) {
      Code code;
      if (!UnpackFromIstream(code, &ifs_)) return ReportBc("could not read Code");
      p->AddCode(std::move(code));
    }
    if (ifs_.peek() != std::ifstream::traits_type::eof())
      return ReportBc("trailing bytes after the last record");
    return true;
  }

 private:
  std::ifstream ifs_;
  Header header_;
};

}  // namespace bc

#endif
