// engine-bench-gen: the model and the native translation of bench/engine.sh, for the
// benchmark only.
//
//   engine-bench-gen model DIR SECTORS FLOWS STEPS
//     writes into DIR the statement text of one module (statement.txt: an algebraic y and
//     an ODE for x), the layout of SECTORS sectors of it (x, y, u, k, a per sector; u a
//     static parameter, or with FLOWS 1 an input fed by the flows in flow.txt from the
//     previous sector's y, in a ring), the filter of the time and x and y of three sectors,
//     and the start layers start (STEPS steps of 0.001) and start-1 (one step).
//
//   engine-bench-gen native DIR
//     writes on standard output a C++ program that runs the same time loop as
//     ostrel-evolve over DIR's model, translated from its three-address code tac.txt:
//     registers as locals, every name at the engine's address, the units in the engine's
//     order (worked out by the engine's own layout and ordering code from layout, bc and
//     flow.txt), runs of units that repeat sector by sector as loops, the flows added at
//     the store, the same time advance, carry-over and rows, the numbers converted as the
//     assembler converts them; without history, status, control or checks. It reads the
//     start layer and writes the rows and the final layer:
//       native START ROWS OUTPUT-DATA GRANULARITY
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bc.pb.h"
#include "bc/bc_loader.h"
#include "bc/index.h"
#include "bc/pack.h"
#include "bc/vocabulary.h"
#include "filter.pb.h"
#include "filter/cutter.h"
#include "filter/filter_loader.h"
#include "lo.pb.h"
#include "lo/engine_layout.h"
#include "runtime/processor.h"
#include "runtime/setup.h"

namespace {

[[noreturn]] void Die(const std::string& message) {
  std::cerr << "engine-bench-gen: " << message << std::endl;
  std::exit(1);
}

const char kModule[] = "aaaaaaaa-0000-4000-8000-000000000001";

std::string Id(int kind, int n) {
  std::string id(16, '\0');
  id[0] = static_cast<char>(0xaa);
  id[1] = static_cast<char>(kind);
  for (int i = 0; i < 4; ++i) id[15 - i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return id;
}

std::string ModuleId() {
  std::string id(16, '\0');
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>(0xaa);
  id[6] = 0x40;
  id[8] = static_cast<char>(0x80);
  id[15] = 1;
  return id;
}

template <class T>
void Write(const T& message, std::ostream* os) {
  if (!PackToOstream(message, os)) Die("failed to write a record");
}

void Close(std::ofstream* os, const std::string& path) {
  os->close();
  if (!*os) Die("failed to write " + path);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream os(path, std::ios::binary);
  os << bytes;
  Close(&os, path);
}

// Per sector: x (state), y (variable parameter), u (static, or an input with flows), k and
// a (static): positions 0 to 4.
constexpr int kBlock = 5;

int Model(const std::string& dir, int sectors, bool flows, long steps) {
  WriteFile(dir + "/statement.txt",
            std::string(kModule) + " (eq %y (times %a (sin %x)))\n" + kModule +
                " (eq (diff (bvar %time) %x) (minus (plus %y %u) (times %k %x)))\n");
  {
    std::ofstream os(dir + "/layout", std::ios::binary);
    lo::Track t;
    t.set_id(ModuleId());
    t.set_nos(sectors);
    t.set_nod(kBlock);
    t.set_name("M");
    Write(t, &os);
    const struct {
      const char* name;
      lo::Data::Type type;
    } data[kBlock] = {{"x", lo::Data::X},
                      {"y", lo::Data::V},
                      {"u", flows ? lo::Data::X : lo::Data::S},
                      {"k", lo::Data::S},
                      {"a", lo::Data::S}};
    for (int i = 0; i < kBlock; ++i) {
      lo::Data d;
      d.set_id(i + 1);
      d.set_name(data[i].name);
      d.set_size(1);
      d.set_type(data[i].type);
      d.set_unit("");
      Write(d, &os);
    }
    for (int k = 0; k < sectors; ++k) {
      lo::Sector s;
      s.set_id(Id(2, k));
      Write(s, &os);
    }
    Close(&os, dir + "/layout");
  }
  const int size = bc::kOffsetBase + kBlock * sectors;
  auto slot = [](int sector, int position) { return bc::kOffsetBase + kBlock * sector + position; };
  {
    std::ostringstream os;
    if (flows) {
      for (int k = 0; k < sectors; ++k)
        os << slot(k, 1) << " " << slot((k + 1) % sectors, 2) << "\n";
    }
    WriteFile(dir + "/flow.txt", os.str());
  }
  {
    std::ofstream os(dir + "/filter", std::ios::binary);
    filter::Header h;
    h.set_size(size);
    Write(h, &os);
    auto column = [&](int position, int sector, int id, const char* name) {
      filter::Column c;
      c.set_position(position);
      c.set_size(1);
      c.set_uuid(sector < 0 ? std::string(16, '\0') : Id(2, sector));
      c.set_id(id);
      c.set_name(name);
      c.set_unit("");
      Write(c, &os);
    };
    column(0, -1, 0, "time");
    for (int k : {0, sectors / 2, sectors - 1}) {
      column(slot(k, 0), k, 1, "x");
      column(slot(k, 1), k, 2, "y");
    }
    Close(&os, dir + "/filter");
  }
  const double dt = 0.001;
  for (long n : {steps, 1L}) {
    std::vector<double> layer(size, 0.0);
    layer[bc::kIndexEnd] = n * dt;
    layer[bc::kIndexDt] = dt;
    layer[bc::kIndexSeed] = 7;
    for (int k = 0; k < sectors; ++k) {
      layer[slot(k, 0)] = 0.5 + 0.5 * k / sectors;
      layer[slot(k, 2)] = flows ? 0 : 0.1;
      layer[slot(k, 3)] = 1 + 0.1 * (k % 7);
      layer[slot(k, 4)] = 0.3;
    }
    WriteFile(dir + (n == 1 ? "/start-1" : "/start"),
              std::string(reinterpret_cast<const char*>(layer.data()), size * sizeof(double)));
  }
  return 0;
}

// One line of three-address code, split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream is(line);
  for (std::string w; is >> w;) words.push_back(w);
  return words;
}

int Register(const std::string& word) {
  if (word.size() < 2 || word[0] != '$') Die("no register: " + word);
  return std::atoi(word.c_str() + 1);
}

// The blocks of tac.txt, each its code lines.
std::vector<std::vector<std::string>> ReadTac(const std::string& path, int* nol) {
  std::ifstream is(path);
  if (!is) Die("cannot read " + path);
  std::string line;
  std::getline(is, line);
  *nol = std::atoi(line.c_str());
  std::vector<std::vector<std::string>> blocks(1);
  while (std::getline(is, line)) {
    if (line.compare(0, 2, "  ") == 0 || line.compare(0, 2, " L") == 0) {
      blocks.back().push_back(line);
    } else {
      blocks.emplace_back();  // a trailer ends the block
    }
  }
  blocks.pop_back();
  return blocks;
}

// A double as a literal that reads back exactly.
std::string Literal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// The C++ of one operation of the vocabulary, as the engine computes it.
std::string Operation(const bc::Operation& op, const std::string& x, const std::string& y) {
  if (op.family == bc::Family::kCall1) {
    switch (op.code) {
      case bc::Call1::kAbs: return "std::fabs(" + x + ")";
      case bc::Call1::kArccos: return "std::acos(" + x + ")";
      case bc::Call1::kArcsin: return "std::asin(" + x + ")";
      case bc::Call1::kArctan: return "std::atan(" + x + ")";
      case bc::Call1::kCos: return "std::cos(" + x + ")";
      case bc::Call1::kSin: return "std::sin(" + x + ")";
      case bc::Call1::kTan: return "std::tan(" + x + ")";
      case bc::Call1::kCosh: return "std::cosh(" + x + ")";
      case bc::Call1::kSinh: return "std::sinh(" + x + ")";
      case bc::Call1::kTanh: return "std::tanh(" + x + ")";
      case bc::Call1::kCeiling: return "std::ceil(" + x + ")";
      case bc::Call1::kFloor: return "std::floor(" + x + ")";
      case bc::Call1::kExp: return "std::exp(" + x + ")";
      case bc::Call1::kLn: return "std::log(" + x + ")";
      case bc::Call1::kLog10: return "std::log10(" + x + ")";
      case bc::Call1::kMinus1: return "-" + x;
      case bc::Call1::kRoot1: return "std::sqrt(" + x + ")";
      default: break;
    }
  } else if (op.family == bc::Family::kCall2) {
    switch (op.code) {
      case bc::Call2::kPlus: return x + " + " + y;
      case bc::Call2::kMinus2: return x + " - " + y;
      case bc::Call2::kTimes: return x + " * " + y;
      case bc::Call2::kDivide: return x + " / " + y;
      case bc::Call2::kPower: return "std::pow(" + x + ", " + y + ")";
      case bc::Call2::kRemainder: return "std::fmod(" + x + ", " + y + ")";
      case bc::Call2::kLog: return "std::log(" + y + ") / std::log(" + x + ")";
      case bc::Call2::kEq: return "(" + x + " == " + y + " ? 1.0 : 0.0)";
      case bc::Call2::kNeq: return "(" + x + " == " + y + " ? 0.0 : 1.0)";
      case bc::Call2::kLt: return "(" + x + " < " + y + " ? 1.0 : 0.0)";
      case bc::Call2::kLeq: return "(" + x + " <= " + y + " ? 1.0 : 0.0)";
      case bc::Call2::kGt: return "(" + x + " > " + y + " ? 1.0 : 0.0)";
      case bc::Call2::kGeq: return "(" + x + " >= " + y + " ? 1.0 : 0.0)";
      case bc::Call2::kMax: return "(" + y + " > " + x + " ? " + y + " : " + x + ")";
      case bc::Call2::kMin: return "(" + x + " > " + y + " ? " + y + " : " + x + ")";
      default: break;
    }
  }
  Die(std::string("no translation of the operation ") + op.word);
}

// The translation of the blocks, for the engine's units.
class Translator {
 public:
  Translator(const lo::Layout& layout, const runtime::Processor& p,
             const std::vector<std::vector<std::string>>& tac)
      : layout_(layout), p_(p), tac_(tac), size_(static_cast<long>(p.layer_size())) {}

  // The C++ of unit u's block, its addresses moved on by the variable o.
  std::string Unit(const runtime::ExecutionUnit& u, int serial) const {
    const bc::Locater& locater = *layout_.GetLocater(p_.section_headers()[u.section_index()].id());
    const long k = u.offset();
    std::ostringstream os;
    const std::vector<std::string>& lines = tac_[u.block_index()];
    int nod = p_.block_headers()[u.block_index()].nod();
    os << "    {\n      double";
    for (int r = 0; r < nod; ++r) os << (r ? ", " : " ") << "r" << r;
    os << ";\n";
    auto reg = [](const std::string& w) { return "r" + std::to_string(Register(w)); };
    auto address = [&](const std::string& name) {
      int so, lo;
      if (!locater.Find(name, &so, &lo)) Die("unresolved " + name);
      if (lo == bc::kLayerAbsolute) return "data[" + std::to_string(so) + "]";
      if (lo == bc::kLayerPrevious) return "prev[" + std::to_string(k + so) + " + o]";
      return "data[" + std::to_string(k + so + lo * size_) + " + o]";
    };
    auto label = [serial](const std::string& l) {
      return "L" + std::to_string(serial) + "_" + l.substr(1);
    };
    for (const std::string& line : lines) {
      std::vector<std::string> w = Words(line);
      if (w.empty()) continue;
      if (w[0].back() == ':') {
        os << "    " << label(w[0].substr(0, w[0].size() - 1)) << ":;\n";
      } else if (w[0] == "load") {
        os << "      " << reg(w[1]) << " = " << address(w[2]) << ";\n";
      } else if (w[0] == "loadi") {
        // The assembler's conversion: a named constant, or the number by strtod.
        bool named = std::isalpha(static_cast<unsigned char>(w[2][0])) != 0;
        double v = named ? bc::ConstantValue(w[2].c_str()) : std::strtod(w[2].c_str(), nullptr);
        os << "      " << reg(w[1]) << " = " << Literal(v) << ";\n";
      } else if (w[0] == "store") {
        os << "      " << address(w[1]) << " = " << reg(w[2]) << ";\n";
        for (int t : u.flow_addrs()) os << "      data[" << t << " + o] += " << reg(w[2]) << ";\n";
      } else if (w[0] == "br") {
        os << "      if (" << reg(w[1]) << " != 0) goto " << label(w[2]) << ";\n";
      } else if (w[0] == "jmp") {
        os << "      goto " << label(w[1]) << ";\n";
      } else if (w[0] == "ret") {
        os << "      goto L" << serial << "_end;\n";
      } else if (w.size() >= 3 && w[1] == "=") {
        std::string word = w[2].substr(1);
        std::string x = w[3];
        bool two = w.size() == 5;
        if (!two) x.pop_back();
        std::string y = two ? w[4].substr(0, w[4].size() - 1) : "";
        const bc::Operation* op =
            bc::FindOperation(two ? bc::Family::kCall2 : bc::Family::kCall1, word.c_str());
        if (!op) Die("no operation " + word);
        os << "      " << reg(w[0]) << " = " << Operation(*op, reg(x), two ? reg(y) : "") << ";\n";
      } else {
        Die("no translation of: " + line);
      }
    }
    os << "    L" << serial << "_end:;\n    }\n";
    return os.str();
  }

 private:
  const lo::Layout& layout_;
  const runtime::Processor& p_;
  const std::vector<std::vector<std::string>>& tac_;
  long size_;
};

// Whether unit b is unit a moved on by stride slots: the same block, the offset and every
// flow address stride further.
bool Shifted(const runtime::ExecutionUnit& a, const runtime::ExecutionUnit& b, long stride) {
  if (a.block_index() != b.block_index() || b.offset() - a.offset() != stride) return false;
  if (a.flow_addrs().size() != b.flow_addrs().size()) return false;
  for (std::size_t i = 0; i < a.flow_addrs().size(); ++i)
    if (b.flow_addrs()[i] - a.flow_addrs()[i] != stride) return false;
  return true;
}

int Native(const std::string& dir) {
  lo::Layout layout;
  const int size = runtime::LoadLayout(dir + "/layout", &layout);
  if (size < 0) return 1;
  runtime::Processor p(&layout, size);
  int nol = 0;
  if (!runtime::LoadBytecode(dir + "/bc", &nol, &p)) return 1;
  p.CalculateCodeOffset();
  runtime::FlowInboundMap inbound;
  runtime::FlowOutboundMap outbound;
  if (!p.SolveLocation() || !runtime::LoadFlows(dir + "/flow.txt", size, &inbound, &outbound) ||
      !p.SolveDependencies(nol, &inbound, &outbound, true)) {
    return 1;
  }
  filter::Cutter cutter;
  if (!cutter.Load(dir + "/filter", size)) return 1;
  int tac_nol = 0;
  std::vector<std::vector<std::string>> tac = ReadTac(dir + "/tac.txt", &tac_nol);
  if (tac_nol != nol || tac.size() != p.block_headers().size()) Die("tac.txt is not bc's text");

  std::set<int> constants;
  layout.CollectConstant(1, size, &constants);
  for (const auto& [source, targets] : outbound) {
    if (constants.count(source)) Die("flows from constants are not translated");
    for (int t : targets)
      if (constants.count(t)) Die("flows into constants are not translated");
  }
  std::set<int> variables;
  layout.CollectVariable(size, &variables);

  std::ostringstream os;
  os << "// Generated by engine-bench-gen from " << dir << "/tac.txt.\n"
     << "#include <cmath>\n#include <cstdio>\n#include <cstdlib>\n#include <vector>\n\n"
     << "namespace {\nconstexpr long L = " << size << ";\nconstexpr long kNol = " << nol << ";\n\n"
     << "void Step(double* data, const double* prev) {\n";
  const std::vector<runtime::ExecutionUnit>& units = p.units();
  Translator translator(layout, p, tac);
  int serial = 0;
  for (std::size_t i = 0; i < units.size();) {
    // The period that repeats most often from unit i on, sector by sector.
    std::size_t best_period = 1, best_count = 1;
    for (std::size_t period = 1; period <= 64 && i + 2 * period <= units.size(); ++period) {
      long stride = units[i + period].offset() - units[i].offset();
      if (stride <= 0) continue;
      std::size_t count = 1;
      while (i + (count + 1) * period <= units.size()) {
        bool same = true;
        for (std::size_t q = 0; q < period && same; ++q)
          same = Shifted(units[i + q], units[i + count * period + q], stride * count);
        if (!same) break;
        ++count;
      }
      if (count * period > best_count * best_period) {
        best_period = period;
        best_count = count;
      }
    }
    long stride = best_count > 1 ? units[i + best_period].offset() - units[i].offset() : 0;
    os << "  for (long j = 0; j < " << best_count << "; ++j) {\n    const long o = j * " << stride
       << ";\n    (void)o;\n";
    for (std::size_t q = 0; q < best_period; ++q) os << translator.Unit(units[i + q], serial++);
    os << "  }\n";
    i += best_period * best_count;
  }
  os << "}\n\n";

  // The flow targets of the even layers, cleared before every further step.
  os << "const long kFlowTargets[] = {-1";
  for (const auto& entry : inbound)
    for (int k = 0; k < nol; k += 2) os << ", " << entry.first + static_cast<long>(k) * size;
  os << "};\nconst long kConstants[] = {-1";
  for (int c : constants) os << ", " << c;
  os << "};\nconst int kVariables[] = {-1";
  for (int v : variables) os << ", " << v;
  os << "};\n";
  os << "const long kColumns[][2] = {{0, 0}";
  // The filter's columns in ascending position, as Cutter writes them.
  std::map<int, int> columns;
  {
    struct Collect {
      std::map<int, int>* columns;
      void ReadHeader(int) {}
      void ReadColumn(filter::Column* c) { columns->emplace(c->position(), c->size()); }
    } collect{&columns};
    filter::FilterLoader(dir + "/filter").Load(&collect);
  }
  for (const auto& [position, n] : columns) os << ", {" << position << ", " << n << "}";
  os << "};\n}  // namespace\n\n";
  os << R"(int main(int argc, char** argv) {
  if (argc != 5) return 2;
  std::vector<double> prev(L), data(kNol * L, 0.0);
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in || std::fread(prev.data(), sizeof(double), L, in) != static_cast<std::size_t>(L)) return 1;
  std::fclose(in);
  std::FILE* rows = std::fopen(argv[2], "wb");
  if (!rows) return 1;
  const unsigned long granularity = std::strtoul(argv[4], nullptr, 10);
  for (int i = 0; i < 4; ++i) data[i] = prev[i];
  for (long k = 0; k < kNol; ++k)
    for (std::size_t c = 1; c < sizeof kConstants / sizeof *kConstants; ++c)
      data[kConstants[c] + k * L] = prev[kConstants[c]];
  unsigned long g = 0;
  for (;;) {
    Step(data.data(), prev.data());
    data[0] = data[0] + prev[2];
    prev[0] = data[0];
    for (std::size_t v = 1; v < sizeof kVariables / sizeof *kVariables; ++v)
      prev[kVariables[v]] = data[kVariables[v]];
    if (granularity <= 1 || ++g == granularity) {
      for (std::size_t c = 1; c < sizeof kColumns / sizeof *kColumns; ++c) {
        std::size_t n = static_cast<std::size_t>(kColumns[c][1]);
        if (std::fwrite(&data[kColumns[c][0]], sizeof(double), n, rows) != n) return 1;
      }
      g = 0;
    }
    if (!(data[0] < data[1])) break;
    for (std::size_t t = 1; t < sizeof kFlowTargets / sizeof *kFlowTargets; ++t)
      data[kFlowTargets[t]] = 0;
  }
  if (std::fclose(rows) != 0) return 1;
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(data.data(), sizeof(double), L, out) != static_cast<std::size_t>(L) ||
      std::fclose(out) != 0) {
    return 1;
  }
  return 0;
}
)";
  std::cout << os.str();
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "model" && argc == 6)
    return Model(argv[2], std::atoi(argv[3]), std::atoi(argv[4]) != 0, std::atol(argv[5]));
  if (mode == "native" && argc == 3) return Native(argv[2]);
  std::cerr << "usage: engine-bench-gen model DIR SECTORS FLOWS STEPS | native DIR" << std::endl;
  return 2;
}
