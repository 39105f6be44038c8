// The passes inside ostrel-phml: a model with a template of two instances loads into scopes,
// journals, spans, reaches and sprinkles; the failures of the passes end the load uncommitted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "database.h"
#include "support/load.h"
#include "support/model_db.h"
#include "support/program.h"
#include "support/uuids.h"
#include "uuidgen.h"

using testing_support::HexOfUuid;
using testing_support::LoadModel;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;
using Rows = std::vector<std::string>;

namespace {

const char kS[] = "11111111-1111-4111-8111-111111111111";
const char kT[] = "22222222-2222-4222-8222-222222222222";
const char kA[] = "33333333-3333-4333-8333-333333333333";
const char kB[] = "44444444-4444-4444-8444-444444444444";
const char kI1[] = "55555555-5555-4555-8555-555555555555";
const char kI2[] = "66666666-6666-4666-8666-666666666666";

std::string Fixture() {
  return testing_support::ReadFile(testing_support::FixturePath("passes/two-instances.phml"));
}

// Replaces the first occurrence of from in text by to.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The third edge of the fixture, A:1 -> B:2.
std::string ThirdEdge() {
  std::string doc = Fixture();
  std::size_t begin = doc.find("<edge edge-id=\"3\"");
  std::size_t end = doc.find("</edge>", begin) + 7;
  return doc.substr(begin, end - begin);
}

// Writes document as NAME.phml with the database NAME naming it, and loads it.
Result Load(const Sandbox& box, const std::string& document, const std::string& name = "m") {
  return LoadModel(box, document, name, name + ".phml");
}

TEST(PhmlPasses, TwoInstancesOfATemplate) {
  Sandbox box;
  Result r = Load(box, Fixture());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  UuidGenerator gen(box.Path("m.phml"));
  const std::string a1 = gen(), b1 = gen(), a2 = gen(), b2 = gen();
  const std::string db = box.Path("m");
  EXPECT_EQ(QueryRows(db, "SELECT * FROM scopes"),
            (Rows{std::string(kS) + "|" + kS + "|NULL", a1 + "|" + kA + "|first",
                  b1 + "|" + kB + "|first", std::string(kI1) + "|" + kT + "|first",
                  a2 + "|" + kA + "|NULL", b2 + "|" + kB + "|NULL",
                  std::string(kI2) + "|" + kT + "|NULL"}));
  EXPECT_EQ(QueryRows(db, "SELECT * FROM journals"),
            (Rows{"3|" + a1, "3|" + b1, std::string("2|") + kI1, "3|" + a2, "3|" + b2,
                  std::string("2|") + kI2, std::string("1|") + kA, std::string("1|") + kB,
                  std::string("0|") + kT}));
  // a1:1 -> b1:2, a2:1 -> b2:2, I1:3 -> a1:4, I2:3 -> a2:4, S:1 -> I1:3, S:1 -> I2:3, in
  // edge order, and nothing that names T, A or B.
  Rows spans = {std::string(kS) + "|1|" + kI1 + "|3", std::string(kS) + "|1|" + kI2 + "|3",
                std::string(kI1) + "|3|" + a1 + "|4", std::string(kI2) + "|3|" + a2 + "|4",
                a1 + "|1|" + b1 + "|2", a2 + "|1|" + b2 + "|2"};
  std::sort(spans.begin(), spans.end());
  EXPECT_EQ(QueryRows(db, "SELECT * FROM spans"), spans);
  // A's input comes from S through I's port 3, B's from A's copy in the same instance; rows
  // by input module, then by the order of the scopes rows.
  Rows reaches = {
      HexOfUuid(kS) + "|1|" + HexOfUuid(a1) + "|1", HexOfUuid(kS) + "|1|" + HexOfUuid(a2) + "|1",
      HexOfUuid(a1) + "|1|" + HexOfUuid(b1) + "|1", HexOfUuid(a2) + "|1|" + HexOfUuid(b2) + "|1"};
  EXPECT_EQ(QueryRows(db, "SELECT hex(output_uuid), output_id, hex(input_uuid), input_id FROM "
                      "reaches"),
            reaches);
  // Each instance's value of B's k, under B's copy in that instance.
  EXPECT_EQ(QueryRows(db, "SELECT hex(track_id), hex(sector_id), pq_id, val FROM sprinkles"),
            (Rows{HexOfUuid(kB) + "|" + HexOfUuid(b1) + "|2|1.5",
                  HexOfUuid(kB) + "|" + HexOfUuid(b2) + "|2|2.5"}));
}

TEST(PhmlPasses, LoadingTheSameFileTwiceGivesTheSameRows) {
  Sandbox box;
  std::string doc = Fixture();
  ASSERT_EQ(Load(box, doc, "one").status, 0);
  box.Write("two.phml", doc);
  ASSERT_EQ(SaveModelFile(box.Path("two").c_str(), box.Path("one.phml").c_str()), 1);
  ASSERT_EQ(box.Run("ostrel-phml", {"two"}).status, 0);
  for (const char* sql :
       {"SELECT * FROM scopes", "SELECT * FROM journals", "SELECT hex(track_id), "
        "hex(sector_id), pq_id, val FROM sprinkles", "SELECT * FROM spans"})
    EXPECT_EQ(QueryRows(box.Path("one"), sql), QueryRows(box.Path("two"), sql)) << sql;
  // One byte more in a comment changes every copy's UUID.
  ASSERT_EQ(Load(box, Replace(doc, "<!--", "<!-- "), "three").status, 0);
  Rows one = QueryRows(box.Path("one"), "SELECT uuid FROM journals WHERE indent = 3");
  Rows three = QueryRows(box.Path("three"), "SELECT uuid FROM journals WHERE indent = 3");
  ASSERT_EQ(one.size(), 4u);
  ASSERT_EQ(three.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(one[i], three[i]);
}

TEST(PhmlPasses, DuplicateEdgeIsWarnedAndKeptOnce) {
  Sandbox box;
  std::string edge = ThirdEdge();
  Result r = Load(box, Replace(Fixture(), edge, edge + edge));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, std::string("warning: duplicate edge entry: ") + kA + ":1 -> " + kB + ":2\n");
  EXPECT_EQ(QueryRows(box.Path("m"), "SELECT count(*) FROM spans"), Rows{"6"});
}

TEST(PhmlPasses, UnconnectedInputFailsTheLoad) {
  Sandbox box;
  Result r = Load(box, Replace(Fixture(), ThirdEdge(), ""));
  UuidGenerator gen(box.Path("m.phml"));
  gen();
  const std::string b1 = gen();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("lost without corresponding edge or output-port\n"
                               "  port-id: 2\n  module-id: ") +
                       kB + "\n  uuid: " + b1 + "\n  label: first\n");
  EXPECT_EQ(QueryRows(box.Path("m"), "SELECT count(*) FROM sqlite_master"), Rows{"1"});
}

TEST(PhmlPasses, ModuleIdThatIsNoUuidFailsTheLoad) {
  Sandbox box;
  Result r = Load(box, Replace(Fixture(), kS, "S"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "invalid uuid string: S\n");
  EXPECT_EQ(QueryRows(box.Path("m"), "SELECT count(*) FROM sqlite_master"), Rows{"1"});
}

}  // namespace
