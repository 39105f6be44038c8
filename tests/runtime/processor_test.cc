// Processor set-up: names resolved and every code checked by SolveLocation, the execution
// order and flows of SolveDependencies, the constant slots of SolveConstantDisposition.
// Bytecode comes from ostrel-bcc, or from protobuf text where the assembler cannot make
// it (missing operands and targets, registers out of range).
#include "runtime/processor.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bc.pb.h"
#include "bc/bc_loader.h"
#include "lo/engine_layout.h"
#include "lo/layout_loader.h"
#include "support/pack_stream.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::PackStream;
using testing_support::Assemble;
using testing_support::Result;
using testing_support::Sandbox;
using testing_support::UuidBytes;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kC[] = "0c000000-0000-4000-8000-00000000000c";
const char kD[] = "fd000000-0000-4000-8000-00000000000d";
const char kP[] = "0e000000-0000-4000-8000-000000000001";
const char kQ[] = "0e000000-0000-4000-8000-000000000002";
const char kR[] = "0e000000-0000-4000-8000-000000000003";

// Track A: x 4, y 5, z 6, constants c 7 and d 8 in sector p. Track B: u, v in sectors q
// (9, 10) and r (11, 12). Track C has no sector. The layer has 13 slots.
const std::vector<LayoutTrack> kTracks = {
    {kA, {{1, "x"}, {2, "y"}, {3, "z"}, {4, "c", 1, 's'}, {5, "d", 1, 's'}}, {{kP}}},
    {kB, {{1, "u"}, {2, "v"}}, {{kQ}, {kR}}},
    {kC, {{1, "w"}}, {}},
};
constexpr int kL = 13;

// Three-address code text with its head line: each block is its code lines and its
// trailer "<module> <name> <registers>".
std::string Tac(int nol, const std::vector<std::string>& blocks) {
  std::string text = std::to_string(nol) + "\n";
  for (const std::string& b : blocks) text += b;
  return text;
}
std::string TacBlock(const char* module, const std::string& name, const std::string& lines,
                     int nod = 1) {
  return lines + module + " " + name + " " + std::to_string(nod) + "\n";
}

bc::Code Code(const std::string& text) {
  bc::Code code;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &code)) << text;
  return code;
}

// One block of module A named %y#0 with nod registers and the given codes.
std::string OneBlock(int nod, const std::vector<std::string>& codes) {
  bc::Header h;
  h.set_nol(1);
  h.set_nos(1);
  bc::SectionHeader sh;
  sh.set_id(UuidBytes(kA));
  sh.set_nob(1);
  bc::BlockHeader bh;
  bh.set_name("%y#0");
  bh.set_nod(nod);
  bh.set_noc(static_cast<int>(codes.size()));
  PackStream s;
  s << h << sh << bh;
  for (const std::string& c : codes) s << Code(c);
  return s.str();
}

// The layout of kTracks and one bytecode file loaded into a Processor.
class Engine {
 public:
  explicit Engine(const std::string& bytes, const std::vector<LayoutTrack>& tracks = kTracks) {
    box_.Write("layout", LayoutStream(tracks));
    box_.Write("bc", bytes);
    EXPECT_TRUE(lo::LayoutLoader(box_.Path("layout")).Load(&layout_));
    size_ = layout_.Calculate();
    p_ = std::make_unique<runtime::Processor>(&layout_, size_);
    EXPECT_TRUE(bc::BcLoader(box_.Path("bc")).Load(&nol_, p_.get()));
    p_->CalculateCodeOffset();
  }

  runtime::Processor& p() { return *p_; }
  int size() const { return size_; }

  // SolveLocation: "" or what it printed.
  std::string Locate() {
    testing::internal::CaptureStderr();
    bool ok = p_->SolveLocation();
    std::string err = testing::internal::GetCapturedStderr();
    return ok ? err : "false: " + err;
  }

  // SolveLocation and SolveDependencies: the units as name/sector with their flow
  // addresses in brackets, then what was printed; "false: " and the messages on failure.
  std::string Solve(const runtime::FlowInboundMap* inbound = nullptr,
                    const runtime::FlowOutboundMap* outbound = nullptr, bool constants = true) {
    std::string located = Locate();
    if (!located.empty()) return located;
    testing::internal::CaptureStderr();
    bool ok = p_->SolveDependencies(nol_, inbound, outbound, constants);
    std::string err = testing::internal::GetCapturedStderr();
    if (!ok) return "false: " + err;
    std::string text;
    for (const runtime::ExecutionUnit& u : p_->units()) {
      text += (text.empty() ? "" : " ") + p_->block_headers()[u.block_index()].name() + "/" +
              std::to_string(u.sector_index());
      const char* sep = "[";
      for (int a : u.flow_addrs()) {
        text += sep + std::to_string(a);
        sep = ",";
      }
      if (!u.flow_addrs().empty()) text += "]";
    }
    return text + (err.empty() ? "" : "; " + err);
  }

 private:
  Sandbox box_;
  lo::Layout layout_;
  int size_ = 0;
  int nol_ = 0;
  std::unique_ptr<runtime::Processor> p_;
};

const std::string kStoreX = TacBlock(kA, "%x#0", "  loadi $0 1\n  store %x#0 $0\n");
const std::string kStoreZ = TacBlock(kA, "%z#0", "  loadi $0 2\n  store %z#0 $0\n");
const std::string kYFromX = TacBlock(kA, "%y#0", "  load $0 %x#0\n  store %y#0 $0\n");
const std::string kZFromY = TacBlock(kA, "%z#0", "  load $0 %y#0\n  store %z#0 $0\n");

TEST(Processor, ExecutionOrder) {
  struct Case {
    const char* name;
    std::string tac;
    const char* expected;
  } cases[] = {
      // y reads x#0 before any unit stored it: it waits for the second pass, after z.
      {"load before store", Tac(1, {kYFromX, kStoreX, kStoreZ}), "%x#0/0 %z#0/0 %y#0/0"},
      {"store before load", Tac(1, {kStoreX, kYFromX, kStoreZ}), "%x#0/0 %y#0/0 %z#0/0"},
      // The previous state, time, step and look-backs are always there.
      {"previous state and absolute slots",
       Tac(1, {TacBlock(kA, "%y#0",
                        "  load $0 %x\n  load $1 %time\n  load $1 @dt\n  lb $1 %z $0\n"
                        "  store %y#0 $0\n",
                        2),
               kStoreX}),
       "%y#0/0 %x#0/0"},
      {"constant stage slot", Tac(1, {TacBlock(kA, "%y#0", "  load $0 %c#0\n  store %y#0 $0\n")}),
       "%y#0/0"},
      // Units go section by section, sector by sector, block by block.
      {"sectors",
       Tac(1, {TacBlock(kB, "%v#0", "  load $0 %u#0\n  store %v#0 $0\n"),
               TacBlock(kB, "%u#0", "  loadi $0 1\n  store %u#0 $0\n"), kStoreX}),
       "%u#0/0 %u#0/1 %x#0/0 %v#0/0 %v#0/1"},
      // A track without sectors runs nothing; the next section runs its own blocks.
      {"section without sectors",
       Tac(1, {TacBlock(kC, "%w#0", "  loadi $0 1\n  store %w#0 $0\n"), kStoreX}), "%x#0/0"},
      {"two stores: the last counts",
       Tac(1, {TacBlock(kA, "%x#0", "  loadi $0 1\n  store %x#0 $0\n  store %y#0 $0\n"), kZFromY}),
       "%x#0/0 %z#0/0; more than one store addr found: 4\n"},
      {"no section", Tac(1, {}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine(Assemble(c.tac)).Solve(), c.expected) << c.name;
}

// A main bytecode solved with flows (null for none) and what it gives.
struct FlowCase {
  const char* name;
  std::string tac;
  const runtime::FlowInboundMap* in;
  const runtime::FlowOutboundMap* out;
  const char* expected;
};

void ExpectSolved(const FlowCase& c) {
  EXPECT_EQ(Engine(Assemble(c.tac)).Solve(c.in, c.out), c.expected) << c.name;
}

TEST(Processor, Flows) {
  const runtime::FlowInboundMap x_to_y_in = {{5, {4}}};
  const runtime::FlowOutboundMap x_to_y_out = {{4, {5}}};
  // x feeds y and z, y feeds z: z is reached twice but listed once.
  const runtime::FlowInboundMap fan_in = {{5, {4}}, {6, {4, 5}}};
  const runtime::FlowOutboundMap fan_out = {{4, {5, 6}}, {5, {6}}};
  // A flow between constants only: nothing to run, the one pass finds it ready.
  const runtime::FlowInboundMap d_to_c_in = {{7, {8}}};
  const runtime::FlowOutboundMap d_to_c_out = {{8, {7}}};
  std::string stages;
  for (int k = 0; k < 8; ++k) {
    std::string x = "%x#" + std::to_string(k);
    stages += TacBlock(kA, x, "  loadi $0 1\n  store " + x + " $0\n");
  }
  const FlowCase cases[] = {
      // The flow makes y ready after the units of the pass that stored x: z reads it one
      // pass later, after u.
      {"flow delays a load",
       Tac(1, {kZFromY, kStoreX, TacBlock(kB, "%u#0", "  loadi $0 1\n  store %u#0 $0\n")}),
       &x_to_y_in, &x_to_y_out, "%x#0/0[5] %u#0/0 %u#0/1 %z#0/0"},
      {"closure walked once", Tac(1, {kStoreX}), &fan_in, &fan_out, "%x#0/0[5,6]"},
      {"flow between constants", Tac(1, {}), &d_to_c_in, &d_to_c_out, ""},
      // nol 8: flows in the even layers only; y#2 is ready through the flow from x#2.
      {"stage layers", Tac(8, {stages, TacBlock(kA, "%z#2", "  load $0 %y#2\n  store %z#2 $0\n")}),
       &x_to_y_in, &x_to_y_out,
       "%x#0/0[5] %x#1/0 %x#2/0[31] %x#3/0 %x#4/0[57] %x#5/0 %x#6/0[83] %x#7/0 %z#2/0"},
      {"odd layers carry no flow",
       Tac(8, {stages, TacBlock(kA, "%z#1", "  load $0 %y#1\n  store %z#1 $0\n")}), &x_to_y_in,
       &x_to_y_out, "false: failed to solve the rest of dependencies: 1/0\n18 -> 19\n"},
  };
  for (const FlowCase& c : cases) ExpectSolved(c);
}

TEST(Processor, UnsolvableReport) {
  const runtime::FlowInboundMap in = {{6, {4, 5}}};
  const runtime::FlowOutboundMap out = {{4, {6}}, {5, {6}}};
  // x reads y and z, y reads x: neither runs, nor does the flow into z.
  std::string tac = Tac(
      1, {TacBlock(kA, "%x#0", "  load $0 %y#0\n  load $1 %z#0\n  store %x#0 $0\n", 2), kYFromX});
  EXPECT_EQ(Engine(Assemble(tac)).Solve(&in, &out),
            "false: failed to solve the rest of dependencies: 2/1\n"
            "5,6 -> 4\n"
            "4 -> 5\n"
            "target_addr: 6 <- 4, 5\n");
  // Without constants ready from the start (initial values), a constant's stage slot that
  // no unit stores is never ready.
  std::string reads_c = Tac(1, {TacBlock(kA, "%y#0", "  load $0 %c#0\n  store %y#0 $0\n")});
  EXPECT_EQ(Engine(Assemble(reads_c)).Solve(nullptr, nullptr, false),
            "false: failed to solve the rest of dependencies: 1/0\n7 -> 5\n");
}

TEST(Processor, RefusedAtSetUp) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"unknown section",
       Assemble(Tac(1, {TacBlock(kD, "%x#0", "  loadi $0 1\n  store %x#0 $0\n")})),
       "false: unknown section: fd000000-0000-4000-8000-00000000000d\n"},
      {"missing name", Assemble(Tac(1, {TacBlock(kA, "%y#0", "  load $0 %w\n  store %y#0 $0\n")})),
       "false: missing name: w\n"},
      {"suffix past int",
       Assemble(Tac(1, {TacBlock(kA, "%y#0", "  load $0 %x#99999999999\n  store %y#0 $0\n")})),
       "false: invalid suffix: %x#99999999999\n"},
      {"look-back of time",
       Assemble(
           Tac(1, {TacBlock(kA, "%y#0", "  loadi $0 1\n  lb $0 %time $0\n  store %y#0 $0\n")})),
       "false: look-back of an absolute slot: %time at code 1 of block %y#0\n"},
      {"look-back of step",
       Assemble(Tac(1, {TacBlock(kA, "%y#0", "  loadi $0 1\n  lb $0 @dt $0\n  store %y#0 $0\n")})),
       "false: look-back of an absolute slot: @dt at code 1 of block %y#0\n"},
      {"jump to itself",
       Assemble(Tac(1, {TacBlock(kA, "%y#0", "  loadi $0 1\n L0:\n  jmp L0\n  store %y#0 $0\n")})),
       "false: backward jump to 1 at code 1 of block %y#0\n"},
      {"jump backward",
       Assemble(
           Tac(1, {TacBlock(kA, "%y#0",
                            " L0:\n  loadi $0 1\n  loadi $0 2\n  jmp L0\n  store %y#0 $0\n")})),
       "false: backward jump to 0 at code 2 of block %y#0\n"},
      {"branch to itself",
       Assemble(
           Tac(1, {TacBlock(kA, "%y#0", "  loadi $0 1\n L0:\n  br $0 L0\n  store %y#0 $0\n")})),
       "false: backward jump to 1 at code 1 of block %y#0\n"},
      {"register nod", OneBlock(2, {"type: kCall2 call2 { a: 0 op: kPlus a1: 1 a2: 2 }"}),
       "false: register $2 out of range of 2 registers at code 0 of block %y#0\n"},
      {"register -1",
       OneBlock(2,
                {"type: kLoadi loadi { a: 0 v: 1 }", "type: kStore store { v: \"%y#0\" a: -1 }"}),
       "false: register $-1 out of range of 2 registers at code 1 of block %y#0\n"},
      {"look-back time register", OneBlock(1, {"type: kLb lb { a: 0 v: \"%x\" d: 1 }"}),
       "false: register $1 out of range of 1 registers at code 0 of block %y#0\n"},
      {"registers of nod -1", OneBlock(-1, {"type: kLd ld { a: 0 i0: 0 i1: 1 d: 0 }"}),
       "false: register $0 out of range of -1 registers at code 0 of block %y#0\n"},
      {"kBr without p", OneBlock(1, {"type: kBr br { a: 0 }", "type: kRet"}),
       "false: kBr without p at code 0 of block %y#0\n"},
      {"kJmp without p", OneBlock(1, {"type: kJmp jmp { l: 1 }", "type: kRet"}),
       "false: kJmp without p at code 0 of block %y#0\n"},
      {"p = noc + 1", OneBlock(1, {"type: kJmp jmp { p: 3 }", "type: kRet"}),
       "false: jump target 3 out of range of 2 codes at code 0 of block %y#0\n"},
      {"p below 0", OneBlock(1, {"type: kRet", "type: kBr br { a: 0 p: -1 }"}),
       "false: jump target -1 out of range of 2 codes at code 1 of block %y#0\n"},
      {"kCall2 without call2", OneBlock(1, {"type: kCall2"}),
       "false: kCall2 without call2 at code 0 of block %y#0\n"},
      {"kBr without br", OneBlock(1, {"type: kRet", "type: kBr"}),
       "false: kBr without br at code 1 of block %y#0\n"},
      {"kStore without store", OneBlock(1, {"type: kStore"}),
       "false: kStore without store at code 0 of block %y#0\n"},
      // What passes: a jump to noc ends the block; kRet needs nothing.
      {"jump to the end",
       OneBlock(1, {"type: kLoadi loadi { a: 0 v: 1 }", "type: kBr br { a: 0 p: 3 }",
                    "type: kJmp jmp { p: 3 }"}),
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine(c.bytes).Locate(), c.expected) << c.name;
}

TEST(Processor, AddressesRefusedAtSetUp) {
  const runtime::FlowInboundMap self_in = {{5, {5}}}, cycle_in = {{4, {6}}, {5, {4}}, {6, {5}}};
  const runtime::FlowOutboundMap self_out = {{5, {5}}}, cycle_out = {{4, {5}}, {5, {6}}, {6, {4}}};
  const runtime::FlowInboundMap high_in = {{13, {4}}}, low_in = {{4, {3}}};
  const runtime::FlowOutboundMap high_out = {{4, {13}}}, low_out = {{3, {4}}};
  const FlowCase cases[] = {
      {"stage slot 1 at nol 1", Tac(1, {TacBlock(kA, "%y#0", "  load $0 %x#1\n  store %y#0 $0\n")}),
       nullptr, nullptr, "false: stage slot 1 beyond nol 1 at code 0 of block %y#0\n"},
      {"store into stage 8 at nol 8",
       Tac(8, {TacBlock(kA, "%y#8", "  loadi $0 1\n  store %y#8 $0\n")}), nullptr, nullptr,
       "false: stage slot 8 beyond nol 8 at code 1 of block %y#8\n"},
      {"store of the previous state", Tac(1, {TacBlock(kA, "%y", "  loadi $0 1\n  store %y $0\n")}),
       nullptr, nullptr, "false: store outside the stage slots (lo -1) at code 1 of block %y\n"},
      {"store of time", Tac(1, {TacBlock(kA, "%time", "  loadi $0 1\n  store %time $0\n")}),
       nullptr, nullptr, "false: store outside the stage slots (lo -2) at code 1 of block %time\n"},
      {"self flow", Tac(1, {kStoreX}), &self_in, &self_out, "false: cycle in flows: 5\n"},
      {"three-cycle", Tac(1, {kStoreX}), &cycle_in, &cycle_out, "false: cycle in flows: 4\n"},
      {"flow beyond the layer", Tac(1, {kStoreX}), &high_in, &high_out,
       "false: flow slot outside the layer: 13\n"},
      {"flow into a fixed slot", Tac(1, {kStoreX}), &low_in, &low_out,
       "false: flow slot outside the layer: 3\n"},
  };
  for (const FlowCase& c : cases) ExpectSolved(c);
  // nol 8 over a layer of 2^28 + 4 slots would address past INT32_MAX.
  Engine huge(Assemble(Tac(8, {})), {{kA, {{1, "x", 1 << 28}}, {{kP}}}});
  EXPECT_EQ(huge.Solve(), "false: nol 8 times layer size 268435460 exceeds 2147483647 slots\n");
}

TEST(Processor, ResolvedCodes) {
  Engine e(Assemble(Tac(
      1, {TacBlock(kB, "%v#0",
                   "  load $0 %u#0\n  lb $1 %u#junk $0\n  load $1 @dt\n  store %v#0 $0\n", 2)})));
  ASSERT_EQ(e.Locate(), "");
  std::string text;
  for (const bc::Code& c : e.p().codes()) text += c.ShortDebugString() + "\n";
  EXPECT_EQ(text,
            "type: kLoad load { a: 0 so: 0 lo: 0 }\n"
            "type: kLb lb { a: 1 so: 0 d: 0 }\n"
            "type: kLoad load { a: 1 so: 2 lo: -2 }\n"
            "type: kStore store { so: 1 lo: 0 a: 0 }\n");
  EXPECT_EQ(e.p().GetMaxNumberOfData(), 2);
  EXPECT_EQ(Engine(Assemble(Tac(1, {}))).p().GetMaxNumberOfData(), 0);
}

TEST(Processor, ConstantDisposition) {
  // Constants c1 (4) and c2 (5) feed t (6), which feeds u (7); x (8) feeds t too but is no
  // constant, and the flow from c2 into the constant c1 is ignored.
  const char* kTrack = kA;
  std::vector<LayoutTrack> tracks = {
      {kTrack, {{1, "c1", 1, 's'}, {2, "c2", 1, 's'}, {3, "t"}, {4, "u"}, {5, "x"}}, {{kP}}}};
  Engine e(Assemble(Tac(1, {})), tracks);
  ASSERT_EQ(e.Solve(), "");
  runtime::FlowOutboundMap out = {{4, {6}}, {5, {4, 6}}, {6, {7}}, {8, {6}}};
  std::vector<double> input = {0, 0, 0, 0, 1.5, 2.25, 100, 200, 300};
  std::vector<double> output(9, 0);
  std::vector<runtime::Disposition> disposition(9, 0);
  e.p().SolveConstantDisposition(&out, input.data(), output.data(), disposition.data());
  EXPECT_EQ(output, (std::vector<double>{0, 0, 0, 0, 1.5, 2.25, 3.75, 3.75, 0}));
  EXPECT_EQ(disposition, (std::vector<runtime::Disposition>{0, 0, 0, 0, 1, 1, 2, 3, 0}));
  // The flows followed from constants are consumed; the rest stays.
  EXPECT_EQ(out, (runtime::FlowOutboundMap{{8, {6}}}));
}

}  // namespace
