// ostrel-phml as a program: its command line, the rows it writes for small documents, each
// failure with its message and status, and that a failed load commits nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "database.h"
#include "loader/loader_support.h"
#include "support/load.h"
#include "support/model_db.h"
#include "support/uuids.h"

using loader_test::Document;
using loader_test::Load;
using testing_support::WithUuids;
using Rows = std::vector<std::string>;

namespace {

// A zero-byte file is a valid, empty SQLite database, so opening modeldb succeeds and the fault
// shows up when a statement on the absent table is prepared. The 1 in the message equals
// SQLITE_ERROR, the code SQLite gives for a table that does not exist.
TEST(PhmlCommandLine, DatabaseWithoutInputTable) {
  testing_support::Sandbox box;
  box.Write("modeldb", "");
  testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to prepare statement: 1\n");
}

// The edge leads to port 2 of @B although @B declares only port a; the load accepts this, so an
// edge may name a port its module does not have. In @A the second name sits inside the description
// and replaces Cell, as the expected modules row shows.
const char kTwoModules[] = R"(
  <header>
    <numerical-configuration>
      <time-discretization unit-id="1"><step>0.01</step></time-discretization>
      <algorithm>
        <random-generator type="builtin" name="mt19937" seed="7"/>
        <integration name="rk4"/>
      </algorithm>
      <simulation-time-span unit-id="1">10</simulation-time-span>
    </numerical-configuration>
  </header>
  <unit-set>
    <unit unit-id="1"><name>second</name></unit>
    <unit unit-id="2"><name>millisecond</name><element unit-id="1" prefix="milli"/></unit>
  </unit-set>
  <module-set>
    <module module-id="@A" type="functional-unit">
      <property>
        <name>Cell</name>
        <description>a <name>not this one</name> in a description is the module's too</description>
      </property>
      <port port-id="1" direction="out" ref-physical-quantity-id="2"/>
    </module>
    <module module-id="@B" type="capsule">
      <property>
        <name>Tissue</name>
        <template state="true"><note/></template>
        <capsulation state="true"><capsulated-by module-id="@A"/></capsulation>
        <time-discretization unit-id="2"><step>0.5</step></time-discretization>
      </property>
      <port port-id="a" direction="in" multiple="true"/>
    </module>
  </module-set>
  <edge-set>
    <edge edge-id="1" type="functional"><tail module-id="@A" port-id="1"/><head module-id="@B" port-id="2"/></edge>
  </edge-set>)";

TEST(PhmlLoad, WritesTheRowsOfATwoModuleModel) {
  Load load(WithUuids(Document(kTwoModules)));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.result().err, "");
  // The load of empty sections below also expects 30, so the number follows the schema and not the
  // document; a change to the schema has to change both places.
  EXPECT_EQ(load.LoadedObjects().size(), 30u);
  EXPECT_EQ(load.Rows("SELECT * FROM ncs"), Rows{"mt19937|7|rk4|1|10"});
  EXPECT_EQ(load.Rows("SELECT * FROM tds"), WithUuids(Rows{"1|0.01|NULL", "2|0.5|@B"}));
  EXPECT_EQ(load.Rows("SELECT rowid, * FROM units"), (Rows{"1|1|second", "2|2|millisecond"}));
  // Unit 2 is built from unit 1 with prefix milli, stored as the power of ten -3 in the fourth
  // column. The NULLs stand for the exponent, multiplier and offset the element does not give.
  EXPECT_EQ(load.Rows("SELECT * FROM elements"), Rows{"2|1|NULL|-3|NULL|NULL"});
  EXPECT_EQ(load.Rows("SELECT rowid, * FROM modules"),
            WithUuids(Rows{"1|@A|functional-unit|not this one|NULL|NULL",
                           "2|@B|capsule|Tissue|@A|true"}));
  // A numeric port id comes back as an integer and any other as text; typeof is selected because
  // the joined strings alone would not show the difference.
  EXPECT_EQ(load.Rows("SELECT module_rowid, typeof(port_id), port_id, direction, ref_pq_id, "
                      "multiple FROM ports"),
            (Rows{"1|integer|1|out|2|NULL", "2|text|a|in|NULL|true"}));
  EXPECT_EQ(load.Rows("SELECT * FROM edges"), WithUuids(Rows{"@A|1|@B|2"}));
  // The second column is the depth under the root: @A is the root at 0, and @B, capsulated by it,
  // is at 1 and listed first.
  EXPECT_EQ(load.Rows("SELECT * FROM trees"), WithUuids(Rows{"@B|1", "@A|0"}));
  EXPECT_EQ(load.Rows("SELECT * FROM time_unit"), Rows{"second"});
  EXPECT_EQ(load.Rows("SELECT * FROM spaces"), WithUuids(Rows{"@A|not this one"}));
}

TEST(PhmlLoad, BundledExampleLoads) {
  // Reads the example from outside the fixture directory, so an edit to it has to keep its module
  // names, their order and its single edge in step with these rows.
  Load load(testing_support::ReadFile(testing_support::FixturePath("../examples/two-modules.phml")));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.Rows("SELECT name FROM modules"), (Rows{"Stimulus", "Membrane"}));
  EXPECT_EQ(load.Rows("SELECT count(*) FROM edges"), Rows{"1"});
}

// Every failure of the walk: one line, status 1, and none of the load's tables afterwards.
TEST(PhmlLoad, ReaderFailuresCommitNothing) {
  struct Case {
    const char* content;
    const char* message;
  };
  // The carriage return is written as a character reference because an XML parser turns a literal
  // one into a line feed, which would repeat the case before it. The last three cases concern
  // saving: a module is saved once its property has given a name, so an empty property is invalid
  // and a port before the property finds no saved module. In the final case M is saved and M2
  // still fails, so the state does not carry over between modules.
  const std::vector<Case> cases = {
      {"<module-set><foo/></module-set>", "unknown child of <module-set>: foo"},
      {"<unit-set><module/></unit-set>", "unknown child of <unit-set>: module"},
      {"<template-set><x/></template-set>", "unknown child of <template-set>: x"},
      {"<instance-set><x/></instance-set>", "unknown child of <instance-set>: x"},
      {"<edge-set><x/></edge-set>", "unknown child of <edge-set>: x"},
      {"<module-set><module type='capsule'/></module-set>", "missing module-id of <module>"},
      {"<module-set><module module-id='M'/></module-set>", "missing type of <module>: M"},
      {"<module-set><module module-id='M' type='capsule'><property><name>a\nb</name>"
       "</property></module></module-set>",
       "name contains invalid character: \"a\nb\""},
      {"<module-set><module module-id='M' type='capsule'><property><name>a&#13;b</name>"
       "</property></module></module-set>",
       "name contains invalid character: \"a\rb\""},
      {"<module-set><module module-id='M' type='capsule'><property><name>n</name>"
       "<capsulation><capsulated-by/></capsulation></property></module></module-set>",
       "missing module-id of <capsulated-by>"},
      {"<module-set><module module-id='M' type='capsule'><property><name>n</name>"
       "<template/></property></module></module-set>",
       "missing state of <template>"},
      {"<module-set><module module-id='M' type='capsule'><property/></module></module-set>",
       "module is invalid"},
      {"<module-set><module module-id='M' type='capsule'><port port-id='1'/>"
       "<property><name>n</name></property></module></module-set>",
       "module is not saved yet: M"},
      {"<module-set><module module-id='M' type='capsule'><property><name>n</name></property>"
       "</module></module-set><module-set><module module-id='M2' type='capsule'>"
       "<timeseries timeseries-id='1' format='isd' iref='t.isd'/></module></module-set>",
       "module is not saved yet: M2"},
  };
  for (const Case& c : cases) {
    Load load(Document(c.content));
    EXPECT_EQ(load.result().status, 1) << c.content;
    EXPECT_EQ(load.result().err, std::string(c.message) + "\n") << c.content;
    EXPECT_EQ(load.LoadedObjects(), Rows{}) << c.content;
  }
}

TEST(PhmlLoad, MissingModelFileCommitsNothing) {
  testing_support::Sandbox box;
  ASSERT_EQ(SaveModelFile(box.Path("modeldb").c_str(), "missing.phml"), 1);
  testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not read the input\n");
  EXPECT_EQ(testing_support::QueryRows(box.Path("modeldb"), "SELECT name FROM sqlite_master"),
            Rows{"input"});
}

// A malformed document is reported in the XML library's words, on one line naming the file
// and the line of the fault, however many errors follow from it.
TEST(PhmlLoad, MalformedDocumentCommitsNothing) {
  // 300 nested elements, meant to go past the depth the XML library accepts. They contain no line
  // break, so the fault stays on the document's third line.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep = "<foo>" + deep + "</foo>";
  // Each entity from b to j consists of ten references to the one before it, and a is ten
  // characters long. So b expands to 100 characters and j to ten to the power of ten, while the
  // document itself stays small.
  std::string entities = "<!DOCTYPE insilico-model [<!ENTITY a \"aaaaaaaaaa\">";
  for (char e = 'b'; e <= 'j'; ++e) {
    entities += std::string("<!ENTITY ") + e + " \"";
    for (int i = 0; i < 10; ++i) entities += std::string("&") + static_cast<char>(e - 1) + ";";
    entities += "\">";
  }
  entities += "]>";
  const std::string module = "<module-set><module module-id='M' type='capsule'><property>";
  struct Case {
    std::string document;
    std::string line;  // where the fault is
  };
  for (const Case& c : std::vector<Case>{
           // The module's row is written before the parser meets the fault.
           {Document(module + "<name>n</name></property></module><module></module-set>"), "3"},
           {Document(module + "<name>n</name></property></module></module-set>").substr(0, 120),
            "3"},
           {Document(module + "<name>n\xff</name></property></module></module-set>"), "3"},
           {Document(module + "<name>n</name>" + deep + "</property></module></module-set>"),
            "3"},
           {"<?xml version=\"1.0\"?>\n" + entities + "\n<insilico-model>" + module +
                "<name>&j;</name></property></module></module-set></insilico-model>\n",
            "1"},
       }) {
    Load load(c.document);
    const std::string& err = load.result().err;
    EXPECT_EQ(load.result().status, 1) << err;
    EXPECT_EQ(err.find(load.box().Path("model.phml") + ":" + c.line + ": parser error : "), 0u)
        << err;
    // The first newline is also the last character, so exactly one line was printed.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(load.LoadedObjects(), Rows{});
  }
}

TEST(PhmlLoad, EmptySectionsAndEmptyModules) {
  Load empty(Document("<unit-set/><module-set/>"));
  EXPECT_EQ(empty.result().status, 0) << empty.result().err;
  EXPECT_EQ(empty.LoadedObjects().size(), 30u);
  for (const char* table : {"units", "modules", "templates", "instances", "tms", "tpqs",
                            "edges", "trees", "joins", "spaces", "names", "time_unit"}) {
    EXPECT_EQ(empty.Rows(std::string("SELECT * FROM ") + table), Rows{}) << table;
  }

  // A module in the empty form has no property, so no row; the next module reads normally.
  Load modules(
      WithUuids(Document("<module-set><module module-id='@E' type='capsule'/>"
                         "<module module-id='@F' type='capsule'><property><name>f</name>"
                         "</property></module></module-set>")));
  // @E leaves no row and is no error, unlike a module with an empty property, which the reader
  // failures above reject.
  EXPECT_EQ(modules.result().status, 0) << modules.result().err;
  EXPECT_EQ(modules.Rows("SELECT module_id FROM modules"), WithUuids(Rows{"@F"}));
}

TEST(PhmlLoad, TreesListChildrenBeforeParents) {
  // An empty parent leaves the capsulation out and makes the module a root.
  auto module = [](const std::string& id, const std::string& parent) {
    std::string capsulation =
        parent.empty() ? ""
                       : "<capsulation><capsulated-by module-id='@" + parent + "'/></capsulation>";
    return "<module module-id='@" + id + "' type='functional-unit'><property><name>" + id +
           "</name>" + capsulation + "</property></module>";
  };
  Load load(WithUuids(Document("<module-set>" + module("A", "") + module("B", "A") +
                               module("C", "A") + module("D", "B") + module("X", "Y") +
                               module("Y", "X") + "</module-set>")));
  EXPECT_EQ(load.result().status, 0) << load.result().err;
  // D sits under B and B under A, so D has depth 2 and comes first. X and Y capsulate each other
  // and lead to no root; they get no row and the load still succeeds.
  EXPECT_EQ(load.Rows("SELECT * FROM trees"), WithUuids(Rows{"@D|2", "@B|1", "@C|1", "@A|0"}));
}

// The model's time discretization belongs to the model wherever its header stands, also after
// the module set; a module's own one is bound to the module.
TEST(PhmlLoad, HeaderAfterModulesKeepsTheModelTimeStep) {
  Load load(WithUuids(
      Document("<unit-set><unit unit-id='1'><name>sec</name></unit></unit-set>"
               "<module-set><module module-id='@M' type='functional-unit'><property><name>m</name>"
               "<time-discretization unit-id='1'><step>0.5</step></time-discretization>"
               "</property></module></module-set>"
               "<header><numerical-configuration><time-discretization unit-id='1'><step>0.1</step>"
               "</time-discretization></numerical-configuration></header>")));
  EXPECT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.Rows("SELECT * FROM tds"), WithUuids(Rows{"1|0.5|@M", "1|0.1|NULL"}));
  EXPECT_EQ(load.Rows("SELECT * FROM time_unit"), Rows{"sec"});
}

// ISML documents use the same vocabulary; names are compared without namespace or prefix.
TEST(PhmlLoad, IsmlDocumentWithPrefixes) {
  // The name element is in a foreign namespace and module-id carries a prefix, yet both are read
  // as usual; the foreign attribute extra on the module is passed over.
  Load load(WithUuids(
      "<?xml version='1.0'?>\n"
      "<i:insilico-model xmlns:i='http://www.physiome.jp/ns/insilicoml' xmlns:o='urn:other'>"
      "<i:module-set><i:module i:module-id='@M' type='functional-unit' o:extra='1'>"
      "<i:property><o:name>m</o:name></i:property></i:module></i:module-set>"
      "</i:insilico-model>\n"));
  EXPECT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.Rows("SELECT * FROM modules"), WithUuids(Rows{"@M|functional-unit|m|NULL|NULL"}));
  EXPECT_EQ(load.Rows("SELECT * FROM trees"), WithUuids(Rows{"@M|0"}));
}

// A database that already holds a table of the schema's name with other columns: the driver's
// or the tree writer's statement cannot be prepared, and nothing of the load is committed.
TEST(PhmlLoad, ForeignTableFailsToPrepare) {
  // The existing table does not stop the creation of the schema; the failure comes later, when a
  // statement names columns that table lacks.
  for (const char* table : {"CREATE TABLE ncs (x)", "CREATE TABLE trees (x)"}) {
    testing_support::Sandbox box;
    box.Write("model.phml", Document("<module-set/>"));
    ASSERT_EQ(SaveModelFile(box.Path("modeldb").c_str(), "model.phml"), 1);
    testing_support::ExecSql(box.Path("modeldb"), table);
    testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
    EXPECT_EQ(r.status, 1) << table;
    EXPECT_EQ(r.err, "failed to prepare statement: 1\n") << table;
    // Two entries: input and the table created above.
    EXPECT_EQ(testing_support::QueryRows(box.Path("modeldb"), "SELECT count(*) FROM sqlite_master"),
              Rows{"2"});
  }
}

// Database failures while another connection holds a lock: creating the schema needs a write
// lock, committing an exclusive one.
TEST(PhmlLoad, LockedDatabaseFailsWithoutCommitting) {
  struct Case {
    const char* lock;
    const char* message;
  };
  // BEGIN IMMEDIATE takes the write lock at once, so the loader cannot create its first table; 5
  // is SQLITE_BUSY. In the second case the open transaction holds just a shared lock: the loader
  // can prepare its changes but cannot get the exclusive lock its commit needs.
  for (const Case& c : {Case{"BEGIN IMMEDIATE", "failed to create table edges: 5\n"},
                        Case{"BEGIN; SELECT * FROM input", "failed to commit transaction: "
                                                           "database is locked\n"}}) {
    testing_support::Sandbox box;
    box.Write("model.phml", Document("<module-set/>"));
    ASSERT_EQ(SaveModelFile(box.Path("modeldb").c_str(), "model.phml"), 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(box.Path("modeldb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_exec(db, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
    // Keep a read open for the shared lock.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM input", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
    // The read has to stay open during the run and be released before the checks. Finalizing comes
    // first because sqlite3_close refuses to close a connection that still has statements.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(r.status, 1) << c.lock;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(testing_support::QueryRows(box.Path("modeldb"), "SELECT name FROM sqlite_master"),
              Rows{"input"});
  }
}

// A load that outgrows SQLite's page cache writes pages into the file before it fails at the
// module's last element: the failure rolls them back, so the file holds its bytes from before,
// no journal stays beside it, and a read-only open (as the next programs make) still works.
TEST(PhmlLoad, FailedLargeLoadLeavesTheFileAsItWas) {
  // The fixed part of each name has 49 characters, so 45000 of them come to more than 2.2 million
  // bytes for the names alone. With far fewer the load could stay in the cache and the file would
  // be untouched until the commit.
  std::string pqs;
  for (int i = 1; i <= 45000; ++i) {
    std::string id = std::to_string(i);
    pqs += "<physical-quantity physical-quantity-id='" + id +
           "' type='static-parameter'><name>a-quantity-with-a-name-long-enough-to-fill-pages-" +
           id + "</name></physical-quantity>";
  }
  testing_support::Sandbox box;
  // Sets up the model and the database without running the loader, so the bytes can be kept for
  // comparison. The port with the bad direction is last, after all the quantities.
  testing_support::WriteModel(
      box, WithUuids(Document("<module-set><module module-id='@M' type='functional-unit'>"
                              "<property><name>m</name></property>" +
                              pqs + "<port port-id='1' direction='bad'/></module></module-set>")));
  const std::string before = box.Read("modeldb");
  testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "unknown direction of <port>: bad\n");
  EXPECT_TRUE(box.Read("modeldb") == before) << "the file changed";
  // A journal left here would have to be rolled back by the next program that opens the file,
  // which a read-only open cannot do.
  EXPECT_FALSE(box.Exists("modeldb-journal"));
  testing_support::Result file = box.Run("ostrel-file", {"modeldb"});
  EXPECT_EQ(file.err, "");
  EXPECT_EQ(file.out, "isml\n");
}

}  // namespace
