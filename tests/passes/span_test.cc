// Edge resolution to scopes: spans from edges and the journal of template expansion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "span.h"

using testing_support::ModelDb;
using Rows = std::vector<std::string>;

namespace {

// A 36-character id that reads as its name.
std::string N(const std::string& name) { return name + std::string(36 - name.size(), '.'); }

// Fills edges and journals, runs Span and compares the spans table or the stderr text. The helpers
// pad short names to 36 characters because the pass rejects ids such as a five-letter one. Spans
// come back sorted by tail, tail port, head and head port, so expected rows are listed that way
// whatever the order of the Edge calls.
class SpanTest : public testing::Test {
 protected:
  void Edge(const std::string& tail, int tail_port, const std::string& head, int head_port) {
    db_.Exec("INSERT INTO edges VALUES ('" + N(tail) + "', " + std::to_string(tail_port) +
             ", '" + N(head) + "', " + std::to_string(head_port) + ")");
  }
  // Row order carries the meaning: copies come before their instance, instances before the
  // template's descendants, and the root with indent 0 closes the family.
  void Journal(const std::vector<std::pair<int, std::string>>& rows) {
    for (const auto& row : rows)
      db_.Exec("INSERT INTO journals VALUES (" + std::to_string(row.first) + ", '" +
               N(row.second) + "')");
  }
  // The journal of template T with descendants A and B and instances I1 (copies a1, b1) and
  // I2 (copies a2, b2).
  void TwoInstanceFamily() {
    // Copies pair with descendants by position: a1 and a2 stand for A, the first row of indent 1,
    // and b1 and b2 for B, the second.
    Journal({{3, "a1"}, {3, "b1"}, {2, "I1"}, {3, "a2"}, {3, "b2"}, {2, "I2"}, {1, "A"},
             {1, "B"}, {0, "T"}});
  }
  static std::string Row(const std::string& tail, int tail_port, const std::string& head,
                         int head_port) {
    return N(tail) + "|" + std::to_string(tail_port) + "|" + N(head) + "|" +
           std::to_string(head_port);
  }
  Rows Spans() const { return db_.Rows("SELECT * FROM spans"); }

  ModelDb db_;
};

TEST_F(SpanTest, WithoutTemplatesEdgesAreSortedAndDuplicatesWarned) {
  Edge("M", 2, "K", 1);
  Edge("K", 1, "M", 1);
  Edge("M", 1, "K", 1);
  Edge("M", 2, "K", 1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Span(db_.get()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: duplicate edge entry: " + N("M") + ":2 -> " + N("K") + ":1\n");
  // Four edges give three spans, since M:2 -> K:1 was entered twice.
  EXPECT_EQ(Spans(), (Rows{Row("K", 1, "M", 1), Row("M", 1, "K", 1), Row("M", 2, "K", 1)}));
}

TEST_F(SpanTest, FamilyEdgesAreInstantiatedPerInstance) {
  Edge("A", 1, "B", 2);  // inner
  Edge("T", 3, "A", 4);  // forwarding from the root into a descendant
  Edge("M", 6, "T", 5);  // from outside the template into its root
  Edge("T", 7, "T", 8);  // from the root to itself
  Edge("X", 1, "Y", 1);  // untouched
  TwoInstanceFamily();
  ASSERT_TRUE(Span(db_.get()));
  // The inner edge joins copies of the same instance only: a1 to b1 and a2 to b2, never a1 to b2.
  // The edge from T to itself has one end replaced at a time, which gives four rows, two for each
  // end. Upper-case names sort before lower-case ones, so the copies come last.
  EXPECT_EQ(Spans(), (Rows{Row("I1", 3, "a1", 4), Row("I1", 7, "T", 8), Row("I2", 3, "a2", 4),
                           Row("I2", 7, "T", 8), Row("M", 6, "I1", 5), Row("M", 6, "I2", 5),
                           Row("T", 7, "I1", 8), Row("T", 7, "I2", 8), Row("X", 1, "Y", 1),
                           Row("a1", 1, "b1", 2), Row("a2", 1, "b2", 2)}));
}

TEST_F(SpanTest, RootWithoutDescendantsAndUnfinishedFamily) {
  Edge("R", 1, "M", 1);
  Edge("P", 1, "Q", 1);
  Journal({{2, "I1"}, {2, "I2"}, {0, "R"}, {3, "q1"}, {2, "J"}, {1, "Q"}});  // no root for Q
  ASSERT_TRUE(Span(db_.get()));
  // R has no descendants, so its edge is simply repeated for I1 and I2. The family of Q never
  // reaches a row of indent 0, so P:1 -> Q:1 stays as it was.
  EXPECT_EQ(Spans(), (Rows{Row("I1", 1, "M", 1), Row("I2", 1, "M", 1), Row("P", 1, "Q", 1)}));
}

TEST_F(SpanTest, ProducedDuplicateIsWarnedOnce) {
  Edge("T", 3, "M", 1);
  Edge("I1", 3, "M", 1);  // the edge that instantiation makes again
  Journal({{2, "I1"}, {0, "T"}});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Span(db_.get()));
  // Replacing T by I1 in the first edge yields I1:3 -> M:1, which already exists as an input edge,
  // so the two merge into one span with one warning.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: duplicate edge entry: " + N("I1") + ":3 -> " + N("M") + ":1\n");
  EXPECT_EQ(Spans(), (Rows{Row("I1", 3, "M", 1)}));
}

TEST_F(SpanTest, Failures) {
  struct Case {
    std::string sql;
    std::string message;
  };
  const std::string t = N("T"), i = N("I");
  const Case cases[] = {
      {"INSERT INTO journals VALUES (3, NULL)", "uuid is null\n"},
      {"INSERT INTO journals VALUES (5, 'x')", "invalid uuid of journal: x\n"},
      {"INSERT INTO journals VALUES (2, '" + i + "'), (2, '" + i + "')",
       "duplicate instance id: " + i + "\n"},
      {"INSERT INTO journals VALUES (3, 'c...................................');"
       "INSERT INTO journals VALUES (2, 'I...................................');"
       "INSERT INTO journals VALUES (0, 'T...................................')",
       "invalid instance descendants: I...................................\n"},
      {"INSERT INTO edges VALUES ('short', 1, 'M...................................', 1)",
       "invalid module-id of edge: short\n"},
      {"INSERT INTO edges VALUES ('M...................................', 0, "
       "'K...................................', 1)",
       "invalid port-id of edge: 0\n"},
      {"INSERT INTO edges VALUES ('M...................................', 1, "
       "'K...................................', 'x')",
       "invalid port-id of edge: x\n"},
      {"INSERT INTO edges VALUES ('M...................................', 1, NULL, NULL)",
       "invalid module-id of edge: NULL\n"},
  };
  for (const Case& c : cases) {
    // A fresh database for each case keeps the bad rows of one from failing the next.
    ModelDb db;
    db.Exec(c.sql);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Span(db.get())) << c.sql;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    // A failed run must leave no spans behind.
    EXPECT_EQ(db.Rows("SELECT * FROM spans"), Rows{});
  }
  ModelDb db;
  // The id has full length here so that the indent is what gets reported; the short id x above is
  // rejected for its uuid.
  db.Exec("INSERT INTO journals VALUES (7, '" + t + "')");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Span(db.get()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "invalid indent of journal: 7\n");
}

}  // namespace
