// Decoding a bytecode file into one text line per record.
#include "bc/bcdump.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "bc.pb.h"
#include "bc/pack.h"

namespace testing_support {

namespace {

// Hyphens go in before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits. An id
// of another length is printed too, because ReadBytecode writes the section line before it checks
// for 16 bytes.
std::string UuidText(const std::string& id) {
  std::string text;
  char hex[3];
  for (size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Without the cast a signed char 0x88 would be widened to ffffff88, and hex would keep only
    // its first two digits, ff.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(id[i]));
    text += hex;
  }
  return text;
}

// A decoded bytecode file: its records by kind, the codes block by block.
struct Bytecode {
  bc::Header header;
  std::vector<bc::BlockHeader> blocks;
  // codes[b] holds the codes of blocks[b].
  std::vector<std::vector<bc::Code>> codes;
};

// Reads the records of a bytecode file in their order, writing each one's line to out
// unless out is null; false, with the reason in *error, as DumpBytecode states.
bool ReadBytecode(std::istream& in, std::ostream* out, Bytecode* file, std::string* error) {
  // Takes the lines when out is null, so that the code below can write without asking.
  std::ostringstream ignored;
  std::ostream& lines = out ? *out : ignored;
  if (!UnpackFromIstream(file->header, &in)) {
    *error = "no header";
    return false;
  }
  lines << "Header " << file->header.ShortDebugString() << '\n';
  long blocks = 0;
  for (int i = 0; i < file->header.nos(); ++i) {
    bc::SectionHeader sh;
    if (!UnpackFromIstream(sh, &in)) {
      *error = "missing section header " + std::to_string(i);
      return false;
    }
    // Written before the check, so that a bad section header can still be seen in the dump.
    lines << "SectionHeader id: " << UuidText(sh.id()) << " nob: " << sh.nob() << '\n';
    if (sh.id().size() != 16 || sh.nob() < 1) {
      *error = "bad section header " + std::to_string(i);
      return false;
    }
    blocks += sh.nob();
  }
  // The section counts fix how many block headers follow: nob 2 and nob 1 make three. All of them
  // come before the first code, so the codes need a pass of their own.
  file->blocks.resize(blocks);
  for (auto& bh : file->blocks) {
    if (!UnpackFromIstream(bh, &in)) {
      *error = "missing block header";
      return false;
    }
    lines << "BlockHeader " << bh.ShortDebugString() << '\n';
    // noc sizes a vector below, where a negative count would turn into a huge one.
    if (bh.noc() < 0) {
      *error = "negative noc";
      return false;
    }
  }
  for (const auto& bh : file->blocks) {
    file->codes.emplace_back(bh.noc());
    for (int k = 0; k < bh.noc(); ++k) {
      bc::Code& code = file->codes.back()[k];
      if (!UnpackFromIstream(code, &in)) {
        *error = "missing code " + std::to_string(k) + " of " + bh.name();
        return false;
      }
      lines << "Code " << k << ' ' << code.ShortDebugString() << '\n';
      int p = code.type() == bc::Code::kBr    ? code.br().p()
              : code.type() == bc::Code::kJmp ? code.jmp().p()
                                              : 0;
      // A target equal to noc is allowed and means the end of the block, as with p: 23 among 23
      // codes; codes that do not jump pass as 0. RunBytecode relies on this check when it uses p
      // as an index.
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

}  // namespace

bool DumpBytecode(std::istream& in, std::ostream& out, std::string* error) {
  Bytecode file;
  return ReadBytecode(in, &out, &file, error);
}

std::string DumpBytecode(const std::string& bytes) {
  std::istringstream in(bytes);
  std::ostringstream out;
  std::string error;
  if (!DumpBytecode(in, out, &error)) out << "error: " << error << '\n';
  return out.str();
}

namespace {

// The inverses of cot, sec and the like go through 1 / x, so arccot of -1 is -pi/4 and not 3pi/4.
double Call1(bc::Call1::Op op, double x) {
  switch (op) {
    case bc::Call1::kAbs: return std::fabs(x);
    case bc::Call1::kArccos: return std::acos(x);
    case bc::Call1::kArccosh: return std::acosh(x);
    case bc::Call1::kArccot: return std::atan(1 / x);
    case bc::Call1::kArccoth: return std::atanh(1 / x);
    case bc::Call1::kArccsc: return std::asin(1 / x);
    case bc::Call1::kArccsch: return std::asinh(1 / x);
    case bc::Call1::kArcsec: return std::acos(1 / x);
    case bc::Call1::kArcsech: return std::acosh(1 / x);
    case bc::Call1::kArcsin: return std::asin(x);
    case bc::Call1::kArcsinh: return std::asinh(x);
    case bc::Call1::kArctan: return std::atan(x);
    case bc::Call1::kArctanh: return std::atanh(x);
    case bc::Call1::kCeiling: return std::ceil(x);
    case bc::Call1::kCos: return std::cos(x);
    case bc::Call1::kCosh: return std::cosh(x);
    case bc::Call1::kCot: return 1 / std::tan(x);
    case bc::Call1::kCoth: return 1 / std::tanh(x);
    case bc::Call1::kCsc: return 1 / std::sin(x);
    case bc::Call1::kCsch: return 1 / std::sinh(x);
    case bc::Call1::kExp: return std::exp(x);
    case bc::Call1::kFloor: return std::floor(x);
    case bc::Call1::kLn: return std::log(x);
    case bc::Call1::kLog10: return std::log10(x);
    case bc::Call1::kMinus1: return -x;
    case bc::Call1::kRoot1: return std::sqrt(x);
    case bc::Call1::kSec: return 1 / std::cos(x);
    case bc::Call1::kSech: return 1 / std::cosh(x);
    case bc::Call1::kSin: return std::sin(x);
    case bc::Call1::kSinh: return std::sinh(x);
    case bc::Call1::kTan: return std::tan(x);
    case bc::Call1::kTanh: return std::tanh(x);
  }
  return NAN;
}

double Call2(bc::Call2::Op op, double x, double y) {
  switch (op) {
    case bc::Call2::kDivide: return x / y;
    case bc::Call2::kEq: return x == y ? 1 : 0;
    case bc::Call2::kGeq: return x >= y ? 1 : 0;
    case bc::Call2::kGt: return x > y ? 1 : 0;
    case bc::Call2::kLeq: return x <= y ? 1 : 0;
    // x is the base: x = 2 and y = 8 give 3.
    case bc::Call2::kLog: return std::log(y) / std::log(x);
    case bc::Call2::kLt: return x < y ? 1 : 0;
    case bc::Call2::kMax: return y > x ? y : x;
    case bc::Call2::kMin: return x > y ? y : x;
    case bc::Call2::kMinus2: return x - y;
    case bc::Call2::kNeq: return x == y ? 0 : 1;
    case bc::Call2::kPlus: return x + y;
    case bc::Call2::kPower: return std::pow(x, y);
    // fmod keeps the sign of x: -7 and 3 give -1.
    case bc::Call2::kRemainder: return std::fmod(x, y);
    case bc::Call2::kRoot2: return NAN;
    case bc::Call2::kTimes: return x * y;
  }
  return NAN;
}

}  // namespace

// Blocks share *variables, so a later block loads what an earlier one stored, under exactly the
// same name: a store to %x#0 leaves %x alone. After a failure in mid-run the stores already made
// remain.
bool RunBytecode(const std::string& bytes, std::map<std::string, double>* variables,
                 std::string* error) {
  std::istringstream in(bytes);
  Bytecode file;
  // The whole file is decoded and its targets checked before the first code runs, so a malformed
  // file leaves *variables untouched.
  if (!ReadBytecode(in, nullptr, &file, error)) return false;
  for (size_t b = 0; b < file.blocks.size(); ++b) {
    const bc::BlockHeader& bh = file.blocks[b];
    const std::vector<bc::Code>& codes = file.codes[b];
    // Registers start as NaN in every block, so no value carries over from the block before.
    std::vector<double> r(bh.nod(), NAN);
    // A register number outside the block's registers reads as NaN and swallows writes; nowhere is
    // set back to NaN on each such access.
    auto reg = [&](int a) -> double& {
      static double nowhere;
      if (a < 0 || a >= static_cast<int>(r.size())) return nowhere = NAN;
      return r[a];
    };
    int steps = 0;
    for (int p = 0; p < bh.noc();) {
      // Jumps may go backwards, even to themselves, so this count of codes run in the block is
      // what ends an endless loop.
      if (++steps > 1000000) {
        *error = "block runs too long: " + bh.name();
        return false;
      }
      // p already names the next code from here on, so a branch or jump simply overwrites it.
      const bc::Code& code = codes[p++];
      switch (code.type()) {
        case bc::Code::kLoad: {
          // Looked up with find, since [] would create a missing variable with the value 0.
          auto it = variables->find(code.load().v());
          if (it == variables->end()) {
            *error = "no variable " + code.load().v();
            return false;
          }
          reg(code.load().a()) = it->second;
          break;
        }
        case bc::Code::kLoadi: reg(code.loadi().a()) = code.loadi().v(); break;
        case bc::Code::kStore: (*variables)[code.store().v()] = reg(code.store().a()); break;
        case bc::Code::kCall1:
          reg(code.call1().a()) = Call1(code.call1().op(), reg(code.call1().a1()));
          break;
        case bc::Code::kCall2:
          reg(code.call2().a()) =
              Call2(code.call2().op(), reg(code.call2().a1()), reg(code.call2().a2()));
          break;
        case bc::Code::kBr:
          // Any value but 0 takes the branch, NaN included, since NaN != 0 holds.
          if (reg(code.br().a()) != 0) p = code.br().p();
          break;
        case bc::Code::kJmp: p = code.jmp().p(); break;
        // Ends this block only. A store further down is skipped, so its variable keeps the value
        // it had or stays absent.
        case bc::Code::kRet: p = bh.noc(); break;
        default:
          *error = "cannot run " + code.ShortDebugString();
          return false;
      }
    }
  }
  return true;
}

}  // namespace testing_support
