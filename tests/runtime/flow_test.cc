// The flow file through FlowLoader into FlowHandler's maps, on a layer of 10 slots: slots
// 4 to 9 may be flow ends.
#include <gtest/gtest.h>

#include <string>

#include "runtime/flow_handler.h"
#include "support/program.h"
#include "text/flow_loader.h"

using testing_support::Sandbox;

namespace {

// Each case puts a flow file into a sandbox, loads it through LoadFlows and compares a single
// string, which holds either both maps or the printed refusal. Every accepted flow shows up twice
// in that string, under its target in the inbound part and under its source in the outbound part,
// so a map left unfilled fails the comparison too.
constexpr int kLayerSize = 10;

// "in 7<-5 8<-5; out 5->7,8" for the maps filled from path, or what the loader printed.
std::string LoadFlows(const std::string& path) {
  runtime::FlowInboundMap inbound;
  runtime::FlowOutboundMap outbound;
  // The handler fills the maps through these pointers, so both must outlive it.
  runtime::FlowHandler handler(kLayerSize, &inbound, &outbound);
  testing::internal::CaptureStderr();
  bool loaded = text::FlowLoader(path).Load(&handler);
  std::string err = testing::internal::GetCapturedStderr();
  // After a refusal the maps are not looked at, so no case says what they then hold.
  if (!loaded) return "false: " + err;
  // Anything printed by a load that succeeds lands before "in" and fails the comparison.
  std::string text = err + "in";
  for (const auto& t : inbound) {
    text += " " + std::to_string(t.first) + "<-";
    // The comma is left out after the set's last element: sources 5 and 6 give "5,6".
    for (int s : t.second) text += std::to_string(s) + (s == *t.second.rbegin() ? "" : ",");
  }
  text += "; out";
  for (const auto& s : outbound) {
    text += " " + std::to_string(s.first) + "->";
    for (int t : s.second) text += std::to_string(t) + (t == *s.second.rbegin() ? "" : ",");
  }
  return text;
}

TEST(FlowTest, LoadsFlowFiles) {
  // 3 characters and 28 blanks make 31, the longest line accepted; a CR LF ending does not count
  // towards it. One more blank gets the line refused, with only its first 31 characters in the
  // message.
  const std::string blanks31 = "5 7" + std::string(28, ' ');
  const struct {
    const char* name;
    std::string content;
    std::string result;
  } cases[] = {
      {"empty", "", "in; out"},
      {"two flows", "5 7\n5 8\n", "in 7<-5 8<-5; out 5->7,8"},
      {"last line without a line feed", "5 7\n6 7", "in 7<-5,6; out 5->7 6->7"},
      {"CR LF", "5 7\r\n9 4\r\n", "in 4<-9 7<-5; out 5->7 9->4"},
      {"blanks and signs", " \t+5   7 rest\n", "in 7<-5; out 5->7"},
      {"first and last slots", "4 9\n", "in 9<-4; out 4->9"},
      {"duplicate", "5 7\n5 8\n5 7\n", "false: duplicate entries in flows: 5 -> 7\n"},
      {"source -1", "-1 9\n", "false: invalid source of flow: -1 9\n"},
      {"source 0", "0 9\n", "false: invalid source of flow: 0 9\n"},
      {"seed slot", "3 9\n", "false: invalid source of flow: 3 9\n"},
      {"target past the layer", "5 10\n", "false: invalid target of flow: 5 10\n"},
      {"target -1", "5 -1\n", "false: invalid target of flow: 5 -1\n"},
      {"overflowing source", "99999999999 5\n", "false: invalid source of flow: 99999999999 5\n"},
      {"overflowing target", "5 -99999999999999999999\n",
       "false: invalid target of flow: 5 -99999999999999999999\n"},
      {"empty line", "5 7\n\n5 8\n", "false: invalid flow: \n"},
      {"one integer", "5\n", "false: invalid flow: 5\n"},
      {"no integer", "five 7\n", "false: invalid flow: five 7\n"},
      {"31 characters", blanks31 + "\n5 8\n", "in 7<-5 8<-5; out 5->7,8"},
      {"31 characters and CR LF", blanks31 + "\r\n", "in 7<-5; out 5->7"},
      {"32 characters", "5 8\n" + blanks31 + " \n6 7\n", "false: invalid flow: " + blanks31 + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("flow.txt", c.content);
    EXPECT_EQ(LoadFlows(box.Path("flow.txt")), c.result);
  }
}

TEST(FlowTest, TheNullDeviceHasNoFlowsAndAMissingFileFails) {
  // The device reads as an empty file, which is a valid flow file, while a file that cannot be
  // opened is an error.
  EXPECT_EQ(LoadFlows("/dev/null"), "in; out");
  Sandbox box;
  EXPECT_EQ(LoadFlows(box.Path("missing")), "false: failed to open flow file\n");
}

}  // namespace
