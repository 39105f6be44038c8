// The engine's Layout: Locaters and Mounters from the placement rule, name resolution by
// Find, and the constant, variable and capacity slots of the set-up.
#include "lo/engine_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lo/layout_loader.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Sandbox;
using testing_support::UuidBytes;

namespace {

const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";
const char kC[] = "8c000000-0000-4000-8000-00000000000c";
const char kP[] = "0c000000-0000-4000-8000-000000000001";
const char kQ[] = "0c000000-0000-4000-8000-000000000002";
const char kR[] = "0c000000-0000-4000-8000-000000000003";

// Loads tracks into layout and calculates it; the layer size.
int Load(const std::vector<LayoutTrack>& tracks, lo::Layout* layout) {
  Sandbox box;
  box.Write("layout", LayoutStream(tracks));
  EXPECT_TRUE(lo::LayoutLoader(box.Path("layout")).Load(layout));
  return layout->Calculate();
}

// The sector offsets of a track as "4 6", or "none".
std::string Offsets(const lo::Layout& layout, const char* uuid) {
  const bc::Mounter* m = layout.GetMounter(UuidBytes(uuid));
  if (!m) return "none";
  std::string text;
  for (int k = 0; k < m->size(); ++k) text += (k ? " " : "") + std::to_string(m->GetOffset(k));
  return text;
}

std::string Join(const std::set<int>& slots) {
  std::string text;
  for (int s : slots) text += (text.empty() ? "" : " ") + std::to_string(s);
  return text;
}

// Find on the Locater of uuid: "so lo", "so" when lo is not wanted, or the message.
std::string FindText(const lo::Layout& layout, const char* uuid, const std::string& name,
                     bool want_lo = true) {
  const bc::Locater* l = layout.GetLocater(UuidBytes(uuid));
  if (!l) return "no locater";
  int so = -99, lo = -99;
  testing::internal::CaptureStderr();
  bool found = l->Find(name, &so, want_lo ? &lo : nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  if (!found) return err;
  return std::to_string(so) + (want_lo ? " " + std::to_string(lo) : "") + err;
}

TEST(EngineLayout, PlacementEdgeCases) {
  {
    lo::Layout empty;
    EXPECT_EQ(Load({}, &empty), 4);
    EXPECT_EQ(empty.GetLocater(UuidBytes(kA)), nullptr);
    EXPECT_EQ(Offsets(empty, kA), "none");
  }
  // A track without sectors takes no slots; its data stay its own, so B's x is at 0 and
  // A's names are A's. Repeated names keep the first position; a second track with A's id
  // takes its slots but resolves nothing.
  lo::Layout layout;
  int size = Load({{kA, {{1, "x"}, {2, "y"}}, {}},
                   {kB, {{1, "z"}, {2, "x"}, {3, "z"}}, {{kP}, {kQ}}},
                   {kA, {{1, "w"}}, {{kR}}},
                   {kC, {{1, "time"}, {2, "u", 3}}, {{kR}}}},
                  &layout);
  EXPECT_EQ(size, 4 + 2 * 3 + 1 + 4);
  EXPECT_EQ(Offsets(layout, kA), "");
  EXPECT_EQ(Offsets(layout, kB), "4 7");
  EXPECT_EQ(Offsets(layout, kC), "11");
  EXPECT_EQ(FindText(layout, kA, "%y"), "1 -1");
  EXPECT_EQ(FindText(layout, kA, "%w"), "missing name: w\n");
  EXPECT_EQ(FindText(layout, kB, "%z"), "0 -1");
  EXPECT_EQ(FindText(layout, kB, "%x#0"), "1 0");
  EXPECT_EQ(layout.GetLocater(UuidBytes(kR)), nullptr);
}

TEST(EngineLayout, FindForms) {
  lo::Layout layout;
  Load({{kA, {{1, "x"}, {2, "y"}, {3, "time"}, {4, "#"}}, {{kP}}}}, &layout);
  struct Case {
    const char* name;
    bool want_lo;
    const char* expected;
  } cases[] = {
      {"%x", true, "0 -1"},
      {"%y#0", true, "1 0"},
      {"%y#3", true, "1 3"},
      {"%y#12a", true, "1 12"},
      {"%y#2147483647", true, "1 2147483647"},
      {"%time", true, "0 -2"},
      {"@dt", true, "2 -2"},
      {"%time#0", true, "2 0"},
      {"%#", true, "3 -1"},
      {"%x#junk", false, "0"},
      {"%time", false, "0"},
      {"%x#", true, "invalid suffix: %x#\n"},
      {"%x#-1", true, "invalid suffix: %x#-1\n"},
      {"%x#junk", true, "invalid suffix: %x#junk\n"},
      {"%x#2147483648", true, "invalid suffix: %x#2147483648\n"},
      {"%x#99999999999", true, "invalid suffix: %x#99999999999\n"},
      {"%z", true, "missing name: z\n"},
      {"%z#0", false, "missing name: z\n"},
      {"%", true, "missing name: \n"},
      {"@t", true, "unknown name: @t\n"},
      {"@dt#0", true, "unknown name: @dt#0\n"},
      {"x", true, "unknown name: x\n"},
      {"", true, "unknown name: \n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindText(layout, kA, c.name, c.want_lo), c.expected) << c.name;
}

// Tracks A (s1, a size 3 at slot 5 of sector p, x with capacity) in sectors p and q,
// B (nothing of type S) in r.
struct History {
  double capacity = -1;
  void set_capacity(double c) { capacity = c; }
};

const std::vector<LayoutTrack> kSlotTracks = {
    {kA, {{1, "s1", 1, 's'}, {2, "a", 3, 'v', "", 4.0}, {3, "x", 1, 'x', "", 0.5}}, {{kP}, {kQ}}},
    {kB, {{1, "t", 1, 't'}, {2, "s2", 1, 's', "", 2.0}}, {{kR}}},
};

TEST(EngineLayout, ConstantVariableAndCapacitySlots) {
  lo::Layout layout;
  const int size = Load(kSlotTracks, &layout);
  ASSERT_EQ(size, 16);
  std::set<int> constants;
  layout.CollectConstant(1, size, &constants);
  EXPECT_EQ(Join(constants), "4 9 15");
  constants.clear();
  layout.CollectConstant(8, size, &constants);
  std::set<int> expected;
  for (int s : {4, 9, 15})
    for (int j = 0; j < 8; ++j) expected.insert(s + j * size);
  EXPECT_EQ(constants, expected);
  std::set<int> variables;
  layout.CollectVariable(size, &variables);
  EXPECT_EQ(Join(variables), "5 8 10 13 14");

  std::vector<History> history(size);
  EXPECT_TRUE(layout.SpecifyCapacity(size, history.data()));
  std::string capacities;
  for (int i = 0; i < size; ++i)
    if (history[i].capacity >= 0)
      capacities +=
          " " + std::to_string(i) + ":" + std::to_string(history[i].capacity).substr(0, 3);
  EXPECT_EQ(capacities, " 5:4.0 8:0.5 10:4.0 13:0.5 15:2.0");
}

TEST(EngineLayout, CapacityOutsideTheHistory) {
  lo::Layout layout;
  const int size = Load(kSlotTracks, &layout);
  std::vector<History> history(size + 1);
  struct Case {
    std::size_t size;
    const char* err;
  } cases[] = {
      {15, "exceed history size: 15\n"},
      {4, "exceed history size: 4\n"},
      {17, "failed to specify capacity at the end\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(layout.SpecifyCapacity(c.size, history.data())) << c.size;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

TEST(EngineLayout, LayerTooLarge) {
  lo::Layout layout;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load({{kA, {{1, "a", 1 << 30}}, {{kP}, {kQ}}}}, &layout), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "layout exceeds 2147483647 slots\n");
  EXPECT_EQ(layout.GetLocater(UuidBytes(kA)), nullptr);
}

}  // namespace
