// Template expansion: scopes and journals from trees, modules, templates and instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "branch.h"
#include "support/model_db.h"
#include "support/program.h"
#include "uuidgen.h"

using testing_support::ModelDb;
using testing_support::Sandbox;
using Rows = std::vector<std::string>;

namespace {

// Fills the modules, trees, templates and instances tables with SQL, runs Branch on them and
// compares the journals and scopes tables, or the stderr text, with literal rows. The helpers only
// insert, so a test adds its rows before it calls Run. The UUIDs of descendant copies are
// predicted by a second generator on the same model file, drawn in the order in which the pass
// uses them. A journal row reads indent|uuid: 3 for a copy, 2 for its instance, 1 for a template
// descendant, 0 for the template root.
class BranchTest : public testing::Test {
 protected:
  BranchTest() : expected_(ModelFile(box_)) {}

  static std::string ModelFile(const Sandbox& box) {
    // The UUIDs depend on the file's bytes, so changing this text invalidates the literal UUID
    // that a test below expects.
    box.Write("model.phml", "abc");
    return box.Path("model.phml");
  }

  // A module and its trees row; rows must be added children first.
  void Module(const std::string& id, unsigned level, const char* state = nullptr) {
    std::string s = state ? "'" + std::string(state) + "'" : "NULL";
    db_.Exec("INSERT INTO modules VALUES ('" + id + "', 'functional-unit', NULL, NULL, " + s +
             "); INSERT INTO trees VALUES ('" + id + "', " + std::to_string(level) + ")");
  }
  void Template(const std::string& id, const std::string& ref) {
    db_.Exec("INSERT INTO templates VALUES ('" + id + "', '" + ref + "')");
  }
  void Instance(const std::string& uuid, const std::string& tmpl, const char* label = nullptr) {
    // A null label becomes SQL NULL but an empty one becomes an empty SQL string, so a test can
    // feed the pass both.
    std::string l = label ? "'" + std::string(label) + "'" : "NULL";
    db_.Exec("INSERT INTO instances VALUES ('" + uuid + "', '" + tmpl + "', " + l + ")");
  }
  bool Run() { return Branch(box_.Path("model.phml"), db_.get()); }
  Rows Journals() const { return db_.Rows("SELECT * FROM journals"); }
  Rows Scopes() const { return db_.Rows("SELECT * FROM scopes"); }

  // Must stay declared before expected_: members are built in this order, and the constructor
  // writes the model file into the box for the generator.
  Sandbox box_;
  ModelDb db_;
  UuidGenerator expected_;  // the UUIDs that the model file gives, in order
};

TEST_F(BranchTest, ModelWithoutTemplatesKeepsTreesOrder) {
  Module("D", 2);
  Module("B", 1);
  Module("C", 1, "false");
  Module("A", 0);
  ASSERT_TRUE(Run());
  // A state of false counts as ordinary, just like NULL, so C keeps its own id as scope uuid.
  EXPECT_EQ(Scopes(), (Rows{"D|D|NULL", "B|B|NULL", "C|C|NULL", "A|A|NULL"}));
  EXPECT_EQ(Journals(), Rows{});
}

TEST_F(BranchTest, InstancesGetCopiesOfTheDescendants) {
  Module("P1", 2, "true");
  Module("P2", 2, "true");
  Module("T", 1, "true");
  Module("Top", 0);
  Template("t", "T");
  Instance("I1", "t", "one");
  Instance("I2", "t", "");  // an empty label is stored as NULL
  ASSERT_TRUE(Run());
  // The draws run instance by instance, then descendant by descendant: c1 and c2 are P1 and P2
  // under I1, c3 and c4 the same under I2.
  std::string c1 = expected_(), c2 = expected_(), c3 = expected_(), c4 = expected_();
  EXPECT_EQ(c1, "016e4c9d-64fe-4e34-a012-9904de0afaa0");
  EXPECT_EQ(Journals(), (Rows{"3|" + c1, "3|" + c2, "2|I1", "3|" + c3, "3|" + c4, "2|I2",
                              "1|P1", "1|P2", "0|T"}));
  EXPECT_EQ(Scopes(), (Rows{c1 + "|P1|one", c2 + "|P2|one", "I1|T|one", c3 + "|P1|NULL",
                            c4 + "|P2|NULL", "I2|T|NULL", "Top|Top|NULL"}));
}

TEST_F(BranchTest, RootWithoutDescendantsAndTemplateWithoutInstances) {
  Module("X", 2, "true");  // a template module that no root with instances claims
  Module("Y", 1, "true");  // a template root without instances
  Module("R", 1, "true");
  Module("Top", 0);
  Template("t", "R");
  Instance("I1", "t");
  Instance("I2", "t");
  ASSERT_TRUE(Run());
  // X is pending when Y closes the group, and Y has no instances, so neither leaves a row and R
  // does not inherit X.
  EXPECT_EQ(Journals(), (Rows{"2|I1", "2|I2", "0|R"}));
  EXPECT_EQ(Scopes(), (Rows{"I1|R|NULL", "I2|R|NULL", "Top|Top|NULL"}));
}

// A template module below an ordinary module is no descendant of a later root.
TEST_F(BranchTest, OrdinaryModuleEndsPendingTemplateModules) {
  Module("R1", 2, "true");  // in B, a template without instances
  Module("B", 1);
  Module("R2", 1, "true");
  Module("A", 0);
  Template("t", "R2");
  Instance("I", "t");
  ASSERT_TRUE(Run());
  // Had R1 stayed pending past B, its level 2 would put it below R2 at level 1, adding a 3 row for
  // a copy and 1|R1.
  EXPECT_EQ(Journals(), (Rows{"2|I", "0|R2"}));
  EXPECT_EQ(Scopes(), (Rows{"B|B|NULL", "I|R2|NULL", "A|A|NULL"}));
}

TEST_F(BranchTest, NestedRootIsExpandedOnItsOwn) {
  Module("L", 3, "true");
  Module("N", 2, "true");  // a root with instances inside the template O
  Module("S", 2, "true");
  Module("O", 1, "true");
  Module("Top", 0);
  Template("tn", "N");
  Template("to", "O");
  Instance("J", "to");
  Instance("K", "tn");
  ASSERT_TRUE(Run());
  std::string c1 = expected_(), c2 = expected_();
  // N takes L at level 3 and closes its family first, so K precedes J although J was inserted
  // first. Only S is then left for O.
  EXPECT_EQ(Journals(), (Rows{"3|" + c1, "2|K", "1|L", "0|N", "3|" + c2, "2|J", "1|S", "0|O"}));
  EXPECT_EQ(Scopes(), (Rows{c1 + "|L|NULL", "K|N|NULL", c2 + "|S|NULL", "J|O|NULL",
                            "Top|Top|NULL"}));
}

TEST_F(BranchTest, InstancesWithoutTemplateRootFail) {
  Module("T", 1, "True");  // not exactly "true"
  Module("Top", 0);
  db_.Exec("INSERT INTO modules VALUES ('Z', 'functional-unit', NULL, NULL, 'true')");
  Template("t", "T");
  Template("z", "Z");  // Z is in no trees row
  Instance("I2", "z");
  Instance("I1", "t");
  Instance("I3", "t");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Run());
  // The lines are ordered by module and instance, not by insertion, which began with I2.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "the following instances miss their templates:\nT I1\nT I3\nZ I2\n");
  EXPECT_EQ(Scopes(), Rows{});
}

TEST_F(BranchTest, InstanceOfMissingTemplateFails) {
  Module("Top", 0);
  Instance("I1", "nothing");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Run());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ref-module-id for instance I1 is not found\n");
}

}  // namespace
