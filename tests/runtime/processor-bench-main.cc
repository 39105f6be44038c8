// processor-bench DIR UNITS MODE: writes a layout and a main bytecode of UNITS execution
// units into DIR and times the engine's set-up steps on them, one line per step. Modes:
//   plain   two blocks per sector that read only the previous state and a constant;
//   chain   the same blocks, the first reading its sector's input at stage 0, and a flow
//           from each sector's output to the next sector's input, so that the execution
//           order takes one pass per link;
//   passes  the chain's dependencies ordered by SolveSchedule and by the pass algorithm;
//   header  a bytecode file whose header claims 2^31 - 1 sections, loaded (and refused).
// A helper of bench/engine-setup.sh, which adds the peak memory.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bc.pb.h"
#include "bc/bc_loader.h"
#include "bc/pack.h"
#include "lo.pb.h"
#include "lo/engine_layout.h"
#include "lo/layout_loader.h"
#include "runtime/pass_schedule.h"
#include "runtime/processor.h"

namespace {

using Clock = std::chrono::steady_clock;

class Timer {
 public:
  void Print(const char* step) {
    Clock::time_point now = Clock::now();
    std::printf("    %-26s %8.3f s\n", step, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }

 private:
  Clock::time_point last_ = Clock::now();
};

std::string Id(int kind, int n) {
  std::string id(16, '\0');
  id[0] = static_cast<char>(kind);
  for (int i = 0; i < 4; ++i) id[15 - i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return id;
}

void Close(std::ofstream* os) {
  os->close();
  if (!*os) {
    std::cerr << "failed to write" << std::endl;
    std::exit(1);
  }
}

template <class T>
void Write(const T& message, std::ostream* os) {
  if (!PackToOstream(message, os)) {
    std::cerr << "failed to write" << std::endl;
    std::exit(1);
  }
}

// Track 1: the source constant c in one sector. Track 2: in, out, s and the constant k
// in each of sectors sectors.
void WriteLayout(const std::string& path, int sectors) {
  std::ofstream os(path, std::ios::binary);
  auto data = [&os](int id, const char* name, lo::Data::Type type) {
    lo::Data d;
    d.set_id(id);
    d.set_name(name);
    d.set_size(1);
    d.set_type(type);
    d.set_unit("");
    Write(d, &os);
  };
  lo::Track t;
  t.set_id(Id(1, 0));
  t.set_nos(1);
  t.set_nod(1);
  Write(t, &os);
  data(1, "c", lo::Data::S);
  lo::Sector s;
  s.set_id(Id(3, 0));
  Write(s, &os);
  t.set_id(Id(2, 0));
  t.set_nos(sectors);
  t.set_nod(4);
  Write(t, &os);
  data(1, "in", lo::Data::V);
  data(2, "out", lo::Data::V);
  data(3, "s", lo::Data::X);
  data(4, "k", lo::Data::S);
  for (int i = 0; i < sectors; ++i) {
    s.set_id(Id(4, i));
    Write(s, &os);
  }
  Close(&os);
}

void Load(bc::Code* code, int a, const char* v) {
  code->set_type(bc::Code::kLoad);
  code->mutable_load()->set_a(a);
  code->mutable_load()->set_v(v);
}

void Call2(bc::Code* code, bc::Call2::Op op, int a, int a1, int a2) {
  code->set_type(bc::Code::kCall2);
  code->mutable_call2()->set_op(op);
  code->mutable_call2()->set_a(a);
  code->mutable_call2()->set_a1(a1);
  code->mutable_call2()->set_a2(a2);
}

void Store(bc::Code* code, const char* v) {
  code->set_type(bc::Code::kStore);
  code->mutable_store()->set_a(0);
  code->mutable_store()->set_v(v);
}

// out#0 = in * k#0 (in#0 when chained); s#0 = %s + out#0 * @dt.
void WriteBytecode(const std::string& path, bool chain) {
  std::ofstream os(path, std::ios::binary);
  bc::Header h;
  h.set_nol(1);
  h.set_nos(1);
  Write(h, &os);
  bc::SectionHeader sh;
  sh.set_id(Id(2, 0));
  sh.set_nob(2);
  Write(sh, &os);
  bc::BlockHeader bh;
  bh.set_name("%out#0");
  bh.set_nod(2);
  bh.set_noc(4);
  Write(bh, &os);
  bh.set_name("%s#0");
  bh.set_nod(3);
  bh.set_noc(6);
  Write(bh, &os);
  bc::Code c;
  Load(&c, 0, chain ? "%in#0" : "%in");
  Write(c, &os);
  Load(&c, 1, "%k#0");
  Write(c, &os);
  Call2(&c, bc::Call2::kTimes, 0, 0, 1);
  Write(c, &os);
  Store(&c, "%out#0");
  Write(c, &os);
  Load(&c, 0, "%s");
  Write(c, &os);
  Load(&c, 1, "%out#0");
  Write(c, &os);
  Load(&c, 2, "@dt");
  Write(c, &os);
  Call2(&c, bc::Call2::kTimes, 1, 1, 2);
  Write(c, &os);
  Call2(&c, bc::Call2::kPlus, 0, 0, 1);
  Write(c, &os);
  Store(&c, "%s#0");
  Write(c, &os);
  Close(&os);
}

int SetUp(const std::string& dir, int units, bool chain) {
  const int sectors = units / 2;
  WriteLayout(dir + "/layout", sectors);
  WriteBytecode(dir + "/bc", chain);
  Timer timer;
  lo::Layout layout;
  if (!lo::LayoutLoader(dir + "/layout").Load(&layout)) return 1;
  int size = layout.Calculate();
  if (size < 0) return 1;
  timer.Print("layout load and Calculate");
  // The first sector's input comes from the constant c (slot 4); each sector's output
  // (slot 5 + 4k + 1) feeds the next one's input.
  runtime::FlowInboundMap inbound;
  runtime::FlowOutboundMap outbound;
  if (chain) {
    for (int k = 0; k < sectors; ++k) {
      int in = 5 + 4 * k;
      int source = k == 0 ? 4 : in - 3;
      inbound[in].insert(source);
      outbound[source].insert(in);
    }
  }
  timer.Print("flow maps");
  runtime::Processor p(&layout, size);
  int nol = 0;
  if (!bc::BcLoader(dir + "/bc").Load(&nol, &p)) return 1;
  timer.Print("BcLoader::Load");
  p.CalculateCodeOffset();
  timer.Print("CalculateCodeOffset");
  if (!p.SolveLocation()) return 1;
  timer.Print("SolveLocation");
  if (!p.SolveDependencies(nol, &inbound, &outbound, true)) return 1;
  timer.Print("SolveDependencies");
  std::vector<double> input(size, 1.0), output(size, 0.0);
  std::vector<runtime::Disposition> disposition(size, 0);
  p.SolveConstantDisposition(&outbound, input.data(), output.data(), disposition.data());
  timer.Print("SolveConstantDisposition");
  std::printf("    %zu units, layer of %d slots\n", p.units().size(), size);
  return 0;
}

// The chain's dependencies alone: unit i reads what unit i + 1 writes.
int Passes(int units) {
  std::vector<runtime::ExecutionDependency> edv;
  for (int i = 0; i < units; ++i) {
    runtime::ExecutionDependency d(runtime::ExecutionUnit(0, i, 0, 4));
    d.store_addr_ = i;
    if (i + 1 < units) d.load_addrs_ = {i + 1};
    edv.push_back(std::move(d));
  }
  Timer timer;
  runtime::Schedule fast = runtime::SolveSchedule(edv, {}, {});
  timer.Print("SolveSchedule");
  runtime::Schedule passes = testing_support::SolveByPasses(edv, {}, {});
  timer.Print("pass algorithm");
  if (fast.order != passes.order) {
    std::cerr << "the orders differ" << std::endl;
    return 1;
  }
  return 0;
}

int Header(const std::string& dir) {
  std::string path = dir + "/bc";
  {
    std::ofstream os(path, std::ios::binary);
    bc::Header h;
    h.set_nol(1);
    h.set_nos(INT_MAX);
    Write(h, &os);
    Close(&os);
  }
  Timer timer;
  lo::Layout layout;
  runtime::Processor p(&layout, 4);
  int nol = 0;
  bool loaded = bc::BcLoader(path).Load(&nol, &p);
  timer.Print("BcLoader::Load");
  return loaded ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: processor-bench DIR UNITS plain|chain|passes|header" << std::endl;
    return 1;
  }
  std::string dir = argv[1];
  int units = std::atoi(argv[2]);
  std::string mode = argv[3];
  if (mode == "plain" || mode == "chain") return SetUp(dir, units, mode == "chain");
  if (mode == "passes") return Passes(units);
  if (mode == "header") return Header(dir);
  std::cerr << "unknown mode: " << mode << std::endl;
  return 1;
}
