// Port-connection resolution: reaches from refports, ports, scopes and spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/uuids.h"
#include "reach.h"

using testing_support::ModelDb;
using testing_support::Uuid;
using testing_support::UuidHex;
using Rows = std::vector<std::string>;

namespace {

class ReachTest : public testing::Test {
 protected:
  // Module n has rowid n and module id Uuid(n).
  void Module(unsigned n) {
    db_.Exec("INSERT INTO modules (rowid, module_id, type) VALUES (" + std::to_string(n) +
             ", '" + Uuid(n) + "', 'functional-unit')");
  }
  // A physical quantity of module n whose value comes from port.
  void Input(unsigned n, int pq_id, int port) {
    db_.Exec("INSERT INTO pqs (module_rowid, type, pq_id) VALUES (" + std::to_string(n) +
             ", 'v', " + std::to_string(pq_id) + "); INSERT INTO refports VALUES "
             "(last_insert_rowid(), " + std::to_string(port) + ")");
  }
  void Port(unsigned n, int port, const char* direction, const char* ref_pq) {
    db_.Exec("INSERT INTO ports VALUES (" + std::to_string(n) + ", " + std::to_string(port) +
             ", '" + direction + "', " + ref_pq + ", NULL)");
  }
  void Scope(unsigned uuid, unsigned module, const char* label = "NULL") {
    db_.Exec("INSERT INTO scopes VALUES ('" + Uuid(uuid) + "', '" + Uuid(module) + "', " + label +
             ")");
  }
  void SpanRow(unsigned tail, int tail_port, unsigned head, int head_port) {
    db_.Exec("INSERT INTO spans VALUES ('" + Uuid(tail) + "', " + std::to_string(tail_port) +
             ", '" + Uuid(head) + "', " + std::to_string(head_port) + ")");
  }
  static std::string Row(unsigned out, int out_id, unsigned in, int in_id) {
    return UuidHex(out) + "|" + std::to_string(out_id) + "|" + UuidHex(in) + "|" +
           std::to_string(in_id);
  }
  Rows Reaches() const { return db_.Rows("SELECT * FROM reaches"); }
  // Runs the pass expecting failure with message.
  void ExpectFailure(const std::string& message) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Reach(db_.get()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
  }

  ModelDb db_;
};

TEST_F(ReachTest, WalksBackToEveryDistinctOutput) {
  Module(1);  // two sources
  Module(2);
  Module(3);  // a capsule whose port forwards
  Module(4);  // two scopes with one input each
  Module(5);  // an input that reads its own output port
  Module(6);  // inputs but no scope
  Port(1, 1, "out", "7");
  Port(2, 2, "out", "8");
  Port(2, 2, "out", "99");  // a second row for the same port: the first counts
  Port(3, 2, "in", "NULL");
  Port(5, 4, "out", "6");
  Input(4, 9, 3);
  Input(5, 5, 4);
  Input(6, 1, 1);
  Scope(11, 1);
  Scope(12, 2);
  Scope(13, 3);
  Scope(14, 4);
  Scope(15, 4);
  Scope(16, 5);
  SpanRow(11, 1, 13, 2);  // through the capsule's port
  SpanRow(13, 2, 14, 3);
  SpanRow(12, 2, 14, 3);
  SpanRow(12, 2, 14, 3);  // the same span twice
  SpanRow(11, 1, 15, 3);
  ASSERT_TRUE(Reach(db_.get()));
  EXPECT_EQ(Reaches(), (Rows{Row(11, 7, 14, 9), Row(12, 8, 14, 9), Row(11, 7, 15, 9),
                             Row(16, 6, 16, 5)}));
}

// Layers of two ports each, every port fed by both ports of the layer before: 2^40 routes
// from the last layer, two terminals.
TEST_F(ReachTest, LayeredFanInIsWalkedOncePerPort) {
  const unsigned kLayers = 40;
  Module(1);
  Port(1, 1, "out", "3");
  Port(1, 2, "out", "4");
  Module(2);
  Input(2, 5, 1);
  db_.Exec("BEGIN");
  for (unsigned layer = 0; layer <= kLayers; ++layer)
    Scope(100 + layer, layer == 0 ? 1 : layer == kLayers ? 2 : 3);
  for (unsigned layer = 1; layer <= kLayers; ++layer)
    for (int tail = 1; tail <= 2; ++tail)
      for (int head = 1; head <= 2; ++head) SpanRow(99 + layer, tail, 100 + layer, head);
  db_.Exec("COMMIT");
  ASSERT_TRUE(Reach(db_.get()));
  EXPECT_EQ(Reaches(), (Rows{Row(100, 3, 100 + kLayers, 5), Row(100, 4, 100 + kLayers, 5)}));
}

// A chain of 100000 spans, each scope's port 1 fed by the one before: no recursion to run
// out of stack.
TEST_F(ReachTest, LongChainEndsAtItsSource) {
  Module(1);
  Port(1, 1, "out", "3");
  Input(1, 2, 1);
  db_.Exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000) "
           "INSERT INTO spans SELECT printf('00000000-0000-4000-8000-%012x', i - 1), 1, "
           "printf('00000000-0000-4000-8000-%012x', i), 1 FROM c");
  Scope(100000, 1);
  Scope(0, 1);
  ASSERT_TRUE(Reach(db_.get()));
  EXPECT_EQ(Reaches(), (Rows{Row(0, 3, 100000, 2), Row(0, 3, 0, 2)}));
}

TEST_F(ReachTest, CycleOfSpansFails) {
  Module(1);
  Input(1, 2, 1);
  Scope(11, 1);
  Scope(12, 1);
  SpanRow(12, 1, 11, 1);
  SpanRow(11, 1, 12, 1);
  ExpectFailure("cycle of spans through " + Uuid(11) + ":1\n");
}

TEST_F(ReachTest, TerminalWithoutOutputPortIsReported) {
  Module(1);
  Module(2);
  Port(1, 1, "in", "5");
  Input(2, 2, 1);
  Scope(11, 1, "'first'");
  Scope(12, 2);
  SpanRow(11, 1, 12, 1);
  ExpectFailure("lost without corresponding edge or output-port\n  port-id: 1\n  module-id: " +
                Uuid(1) + "\n  uuid: " + Uuid(11) + "\n  label: first\n");
  EXPECT_EQ(Reaches(), Rows{});
}

TEST_F(ReachTest, UnconnectedInputIsReportedWithoutLabelLine) {
  Module(1);
  Input(1, 2, 3);
  Scope(11, 1);
  ExpectFailure("lost without corresponding edge or output-port\n  port-id: 3\n  module-id: " +
                Uuid(1) + "\n  uuid: " + Uuid(11) + "\n");
}

TEST_F(ReachTest, Failures) {
  Module(1);
  Input(1, 2, 0);
  Scope(11, 1);
  ExpectFailure("invalid port-id of edge: 0\n");

  db_.Exec("DELETE FROM refports; DELETE FROM pqs");
  Input(1, 2, 1);
  SpanRow(77, 1, 11, 1);
  ExpectFailure("missing node with uuid: " + Uuid(77) + "\n");

  Scope(11, 1);
  ExpectFailure("duplicate entry of scope: " + Uuid(11) + "\n");

  db_.Exec("DELETE FROM scopes; INSERT INTO scopes VALUES ('nonsense', '" + Uuid(1) + "', NULL)");
  ExpectFailure("invalid uuid string: nonsense\n");

  db_.Exec("DELETE FROM scopes; INSERT INTO refports VALUES (99, 1)");  // no such pqs row
  ExpectFailure("invalid uuid string: NULL\n");
}

TEST_F(ReachTest, UpperCaseAndBracedUuidsAreTheSame) {
  Module(1);
  Port(1, 1, "out", "4");
  Module(2);
  Input(2, 5, 1);
  db_.Exec("INSERT INTO scopes VALUES ('{00000000-0000-4000-8000-00000000000A}', '" + Uuid(1) +
           "', NULL)");
  Scope(11, 2);
  db_.Exec("INSERT INTO spans VALUES ('0000000000004000800000000000000A', 1, '" + Uuid(11) +
           "', 1)");
  ASSERT_TRUE(Reach(db_.get()));
  EXPECT_EQ(Reaches(), (Rows{Row(10, 4, 11, 5)}));
}

}  // namespace
