// Per-instance target values: sprinkles from tpqs, tms, instances and journals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/target-loader.h"
#include "support/model_db.h"
#include "support/uuids.h"
#include "sprinkle.h"

using testing_support::ModelDb;
using testing_support::Uuid;
using testing_support::UuidHex;
using Rows = std::vector<std::string>;

namespace {

// The rejected texts fix the edges of the grammar: a leading tab fails where leading spaces pass,
// a second space before the number fails, and nothing may follow the closing parenthesis. The name
// after % may be empty, as in "(eq % 7)", but may not hold a dot.
TEST(TargetGrammar, AcceptedAndRejectedTexts) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {" (eq %x 1.5)", true, 1.5},
      {"(eq %x -2e-3)", true, -0.002},
      {"(eq %a:b_C9 4)", true, 4},
      {"(eq % 7)", true, 7},
      {"(eq %x .5)", true, 0.5},
      {"   (eq %x +3E2)", true, 300},
      {"(eq %x  1.5)", false, 0},
      {"(eq %x 1.5) ", false, 0},
      {"(eq %x 1.5", false, 0},
      {"(eq %x.y 1.5)", false, 0},
      {"(eq %x 1e)", false, 0},
      {"(neq %x 1)", false, 0},
      {"\t(eq %x 1)", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(db::TargetLoader::Parse(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  double value = 0;
  EXPECT_TRUE(db::TargetLoader::Parse("(eq %x -inf)", &value));
  EXPECT_TRUE(std::isinf(value) && value < 0);
}

class SprinkleTest : public testing::Test {
 protected:
  // The journal of a root (100) with descendants 1, 2, 3 and instances 10 (copies 11, 12, 13)
  // and 20 (copies 21, 22, 23).
  void Family() {
    // Rows run from the leaves up: copies of indent 3 come before their instance of indent 2, and
    // the root of indent 0 closes the list. Position pairs copies with the descendants of indent
    // 1, so the third copy, 13 or 23, belongs to module 3.
    db_.Exec("INSERT INTO journals VALUES (3, '" + Uuid(11) + "'), (3, '" + Uuid(12) +
             "'), (3, '" + Uuid(13) + "'), (2, '" + Uuid(10) + "'), (3, '" + Uuid(21) +
             "'), (3, '" + Uuid(22) + "'), (3, '" + Uuid(23) + "'), (2, '" + Uuid(20) +
             "'), (1, '" + Uuid(1) + "'), (1, '" + Uuid(2) + "'), (1, '" + Uuid(3) + "'), (0, '" +
             Uuid(100) + "')");
  }
  // One target value of instance for module; rowids follow the order of the calls.
  void Target(unsigned instance, unsigned module, int pq_id, const std::string& math) {
    // Each last_insert_rowid() refers to the row inserted just before it, linking tms to instances
    // and tpqs to tms, so the three statements must stay in this order.
    db_.Exec("INSERT INTO instances VALUES ('" + Uuid(instance) + "', 't', NULL);"
             "INSERT INTO tms VALUES (last_insert_rowid(), '" + Uuid(module) + "');"
             "INSERT INTO tpqs VALUES (last_insert_rowid(), " + std::to_string(pq_id) + ", '" +
             math + "')");
  }
  static std::string Row(unsigned track, unsigned sector, int pq_id, const char* val) {
    return UuidHex(track) + "|" + UuidHex(sector) + "|" + std::to_string(pq_id) + "|" + val;
  }
  // Compares the whole of stderr, so an extra message fails too, and checks that the failed pass
  // left no row in sprinkles.
  void ExpectFailure(const std::string& message) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Sprinkle(db_.get()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    EXPECT_EQ(db_.Rows("SELECT * FROM sprinkles"), Rows{});
  }

  ModelDb db_;
};

TEST_F(SprinkleTest, ValuesGoToTheInstancesCopies) {
  Family();
  Target(20, 3, 5, "(eq %x 2.5)");
  Target(10, 3, 7, "(eq %y 1)");
  Target(10, 3, 5, "(eq %x 1.5)");
  Target(10, 1, 4, "(eq %z -1)");
  Target(10, 3, 5, "(eq %x 9)");  // the same module, instance and quantity: the first wins
  ASSERT_TRUE(Sprinkle(db_.get()));
  // Five targets give four rows, since the 9 loses to the earlier 1.5. Module 1 is the first
  // descendant and takes copy 11; module 3 is the third and takes 13 under instance 10 and 23
  // under instance 20.
  EXPECT_EQ(db_.Rows("SELECT * FROM sprinkles"),
            (Rows{Row(1, 11, 4, "-1.0"), Row(3, 13, 5, "1.5"), Row(3, 13, 7, "1.0"),
                  Row(3, 23, 5, "2.5")}));
}

TEST_F(SprinkleTest, TargetOutsideTheCopiesFails) {
  Family();
  Target(10, 100, 1, "(eq %x 1)");  // the template root itself
  ExpectFailure("unknown template/instance: " + Uuid(100) + "/" + Uuid(10) + "\n");
}

// A NaN reads by the grammar, but SQLite would store it as NULL: it fails as a bad text.
TEST_F(SprinkleTest, InvalidMathFailsBeforeTheJournalIsRead) {
  // This journal row is itself invalid, so getting the math message instead shows that the targets
  // are checked first.
  db_.Exec("INSERT INTO journals VALUES (7, 'x')");
  for (const char* math : {"(eq %x 1", "(eq %x nan)", "(eq %x -NaN)"}) {
    // Without this the bad text of the round before would still be there and could be reported
    // instead.
    db_.Exec("DELETE FROM tpqs");
    Target(10, 1, 1, math);
    ExpectFailure(std::string("invalid math of targets: ") + math + "\n");
  }
}

TEST_F(SprinkleTest, InconsistentJournalFailsWithoutTargets) {
  struct Case {
    std::string sql;
    std::string message;
  };
  // In the first case one copy stands against no descendant. In the third, instance 10 may return
  // under root 101, but the pair 1/10 was already made under root 100.
  const Case cases[] = {
      {"INSERT INTO journals VALUES (3, '" + Uuid(11) + "'), (2, '" + Uuid(10) + "'), (0, '" +
           Uuid(100) + "')",
       "mismatch of numbers of template/instance: " + Uuid(100) + "\n"},
      {"INSERT INTO journals VALUES (2, '" + Uuid(10) + "'), (2, '" + Uuid(10) + "')",
       "duplicate instance id: " + Uuid(10) + "\n"},
      {"INSERT INTO journals VALUES (3, '" + Uuid(11) + "'), (2, '" + Uuid(10) + "'), (1, '" +
           Uuid(1) + "'), (0, '" + Uuid(100) + "'), (3, '" + Uuid(12) + "'), (2, '" + Uuid(10) +
           "'), (1, '" + Uuid(1) + "'), (0, '" + Uuid(101) + "')",
       "duplicate template/instance: " + Uuid(1) + "/" + Uuid(10) + "\n"},
      {"INSERT INTO journals VALUES (4, '" + Uuid(1) + "')", "invalid indent of journal: 4\n"},
      {"INSERT INTO journals VALUES (3, 'not-a-uuid')", "invalid uuid string: not-a-uuid\n"},
      {"INSERT INTO journals VALUES (3, NULL)", "invalid uuid string: NULL\n"},
  };
  for (const Case& c : cases) {
    db_.Exec("DELETE FROM journals;" + c.sql);
    ExpectFailure(c.message);
  }
}

TEST_F(SprinkleTest, TargetOfMissingInstanceFails) {
  Family();
  // No instances row has rowid 42, so the instance id comes out as NULL and the pass fails instead
  // of dropping the target.
  db_.Exec("INSERT INTO tms VALUES (42, '" + Uuid(1) + "');"
           "INSERT INTO tpqs VALUES (last_insert_rowid(), 1, '(eq %x 1)')");
  ExpectFailure("invalid uuid string: NULL\n");
}

}  // namespace
