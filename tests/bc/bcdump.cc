// Decoding a bytecode file into one text line per record.
#include "bc/bcdump.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "bc.pb.h"
#include "bc/pack.h"

namespace testing_support {

namespace {

std::string UuidText(const std::string& id) {
  std::string text;
  char hex[3];
  for (size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(id[i]));
    text += hex;
  }
  return text;
}

}  // namespace

bool DumpBytecode(std::istream& in, std::ostream& out, std::string* error) {
  bc::Header header;
  if (!UnpackFromIstream(header, &in)) {
    *error = "no header";
    return false;
  }
  out << "Header " << header.ShortDebugString() << '\n';
  long blocks = 0;
  for (int i = 0; i < header.nos(); ++i) {
    bc::SectionHeader sh;
    if (!UnpackFromIstream(sh, &in)) {
      *error = "missing section header " + std::to_string(i);
      return false;
    }
    out << "SectionHeader id: " << UuidText(sh.id()) << " nob: " << sh.nob() << '\n';
    if (sh.id().size() != 16 || sh.nob() < 1) {
      *error = "bad section header " + std::to_string(i);
      return false;
    }
    blocks += sh.nob();
  }
  std::vector<bc::BlockHeader> bhs(blocks);
  for (auto& bh : bhs) {
    if (!UnpackFromIstream(bh, &in)) {
      *error = "missing block header";
      return false;
    }
    out << "BlockHeader " << bh.ShortDebugString() << '\n';
    if (bh.noc() < 0) {
      *error = "negative noc";
      return false;
    }
  }
  for (const auto& bh : bhs) {
    for (int k = 0; k < bh.noc(); ++k) {
      bc::Code code;
      if (!UnpackFromIstream(code, &in)) {
        *error = "missing code " + std::to_string(k) + " of " + bh.name();
        return false;
      }
      out << "Code " << k << ' ' << code.ShortDebugString() << '\n';
      int p = code.type() == bc::Code::kBr    ? code.br().p()
              : code.type() == bc::Code::kJmp ? code.jmp().p()
                                              : 0;
      if (p < 0 || p > bh.noc()) {
        *error = "target outside block " + bh.name();
        return false;
      }
    }
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    *error = "bytes after the last code";
    return false;
  }
  return true;
}

std::string DumpBytecode(const std::string& bytes) {
  std::istringstream in(bytes);
  std::ostringstream out;
  std::string error;
  if (!DumpBytecode(in, out, &error)) out << "error: " << error << '\n';
  return out.str();
}

}  // namespace testing_support
