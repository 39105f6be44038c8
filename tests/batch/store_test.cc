// ostrel-store on layouts written by the stream helper, layers of doubles and hand-made
// task databases: which slots of the model's layer get which target value, by Data.id for
// PHML and Data.name otherwise, and each failure, which leaves the layer untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::ExecSql;
using testing_support::LayoutStream;
using testing_support::LayoutTrack;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// The one module and sector of the generated model in kSource carry this nil UUID.
const char kNil[] = "00000000-0000-0000-0000-000000000000";
// The module of kTarget. It is no sector, so the "unknown sector" case uses it as a target's UUID
// that matches no slot.
const char kModule[] = "0d000000-0000-4000-8000-00000000000d";
const char kA[] = "0a000000-0000-4000-8000-00000000000a";
const char kB[] = "0b000000-0000-4000-8000-00000000000b";

// A layer file is the bare doubles in the machine's byte order, with no header or count, so the
// file's length alone tells how many slots it has.
std::string Layer(const std::vector<double>& values) {
  std::string bytes(values.size() * sizeof(double), '\0');
  std::memcpy(&bytes[0], values.data(), bytes.size());
  return bytes;
}

// The inverse of Layer. The division rounds down, so up to 7 bytes left over at the end are
// dropped and not compared.
std::vector<double> Values(const std::string& bytes) {
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// The generated model: k1 at slot 4, then its targets at slots 5 and 6 (values 11, 22).
const std::vector<LayoutTrack> kSource = {
    {kNil,
     {{1, "k1", 1, 's'}, {2, "phsp:target1", 1, 's'}, {3, "phsp:target2", 1, 's'}},
     {{kNil}}}};
// Slots 0 to 3 come before the first quantity, so three quantities need 7 values. That is the size
// named by the "short source layer" failure.
const std::vector<double> kSourceLayer = {0, 0, 0, 0, 0.5, 11, 22};

// The model: x (id 7, state), k (id 2, static) and v (id 3, variable) in sectors A (slots
// 4 to 6) and B (7 to 9).
const std::vector<LayoutTrack> kTarget = {
    {kModule, {{7, "x", 1, 'x'}, {2, "k", 1, 's'}, {3, "v", 1, 'v'}}, {{kA}, {kB}}}};
// Slots 0 to 3 hold values that differ from each other, and the rest hold -1, which no source
// value equals. A write to a wrong slot therefore shows. In sector A x, k and v are slots 4, 5 and
// 6, in B 7, 8 and 9.
const std::vector<double> kTargetLayer = {0, 1, 0.01, 3, -1, -1, -1, -1, -1, -1};

// An aggregate with defaults: a braced list that stops early, such as {"'phml'", rows}, keeps
// kSource and kSourceLayer. The format is an SQL expression with its own quotes, so that a case
// can also give NULL.
struct Inputs {
  std::string format = "'phml'";
  std::string targets;  // rows of phsp_targets
  std::vector<LayoutTrack> source = kSource;
  std::vector<double> source_layer = kSourceLayer;
};

// Writes every input but the layer stored.
void WriteInputs(const Sandbox& box, const Inputs& s) {
  // The format and the target rows are pasted in as SQL. The "empty model table" case relies on
  // this: its format closes the VALUES list, deletes the row and opens a SELECT that the ");" here
  // completes.
  ExecSql(box.Path("db"), "CREATE TABLE model (format TEXT); INSERT INTO model VALUES (" +
                              s.format +
                              ");"
                              "CREATE TABLE phsp_targets (uuid TEXT, id TEXT, math TEXT);" +
                              s.targets);
  box.Write("generated-layout", LayoutStream(s.source));
  box.Write("generated-init", Layer(s.source_layer));
  box.Write("layout", LayoutStream(kTarget));
}

// The last argument is the layer changed in place; the tests read it back after the run.
// WriteInputs leaves it out, so a caller has to provide it first.
Result RunStore(const Sandbox& box) {
  return box.Run("ostrel-store", {"db", "generated-layout", "generated-init", "layout", "stored"});
}

Result Store(const Sandbox& box, const Inputs& s) {
  WriteInputs(box, s);
  box.Write("stored", Layer(kTargetLayer));
  return RunStore(box);
}

// Rows get the row ids 1, 2 and so on in the order they are added, and phsp:targetN in the source
// layout refers to row N. The order of Target calls in a case thus decides which row receives 11
// (row 1) and which 22 (row 2).
std::string Target(const std::string& uuid, const std::string& id) {
  return "INSERT INTO phsp_targets VALUES ('" + uuid + "', '" + id + "', ' 1');";
}

TEST(OstrelStore, TargetValuesIntoTheirSlots) {
  const std::string a = kA, b = kB;
  struct Case {
    const char* name;
    Inputs setup;
    std::vector<double> layer;
  };
  const std::vector<double> same = kTargetLayer;
  // In "by id", row 1 is (A, 7), so 11 goes to x of A at slot 4, and row 2 is (B, 2), so 22 goes
  // to k of B at slot 8. Ids are compared as text, hence "07" does not match 7. When two rows
  // share a key, the first one's 11 stays. In the last case the source gives 5 to target3 and 6 to
  // target03; row 3 is (A, 2), so slot 5 gets 5, while rows 1 and 2 have no value and slot 4 keeps
  // -1.
  const Case cases[] = {
      {"by id",
       {"'phml'", Target(a, "7") + Target(b, "2")},
       {0, 1, 0.01, 3, 11, -1, -1, -1, 22, -1}},
      {"id text 07 names nothing",
       {"'phml'", Target(a, "07") + Target(b, "2")},
       {0, 1, 0.01, 3, -1, -1, -1, -1, 22, -1}},
      {"by name",
       {"'sbml'", Target(a, "x") + Target(a, "k")},
       {0, 1, 0.01, 3, 11, 22, -1, -1, -1, -1}},
      {"variable parameters are skipped", {"'phml'", Target(a, "3") + Target(b, "3")}, same},
      {"unknown sector", {"'phml'", Target(kModule, "7") + Target(kModule, "2")}, same},
      {"either case, braces, no hyphens",
       {"'phml'", Target("{0A000000-0000-4000-8000-00000000000A}", "7") +
                      Target("0b00000000004000800000000000000b", "2")},
       {0, 1, 0.01, 3, 11, -1, -1, -1, 22, -1}},
      {"first of a key",
       {"'phml'", Target(a, "7") + Target(a, "7")},
       {0, 1, 0.01, 3, 11, -1, -1, -1, -1, -1}},
      {"no targets",
       {"'phml'", "", {{kNil, {{1, "k1", 1, 's'}}, {{kNil}}}}, {0, 0, 0, 0, 1}},
       same},
      // 3 and 03 are both row 3: the first in layer order gives the value.
      {"row ids read as numbers",
       {"'phml'",
        Target(a, "7") + Target(a, "7") + Target(a, "2"),
        {{kNil, {{1, "phsp:target3", 1, 's'}, {2, "phsp:target03", 1, 's'}}, {{kNil}}}},
        {0, 0, 0, 0, 5, 6}},
       {0, 1, 0.01, 3, -1, 5, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    // A new sandbox for each case, so that no database or layer carries over.
    Sandbox box;
    Result r = Store(box, c.setup);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(Values(box.Read("stored")), c.layer) << c.name;
  }
}

TEST(OstrelStore, FailuresLeaveTheLayerUntouched) {
  const std::string a = kA;
  struct Case {
    const char* name;
    Inputs setup;
    int status;
    std::string err;
  };
  // Status 101 is SQLITE_DONE: the query ran but gave no row. "Missing row" has row 1 only, while
  // kSource also names target2. A name without digits after phsp:target reads as row 0, and
  // 2147483648 is one more than the largest int. The short source layer holds 4 of the 7 values
  // that its layout calls for.
  const Case cases[] = {
      {"empty model table",
       {"NULL); DELETE FROM model; SELECT (1", Target(a, "7")},
       254,
       "failed to step statement: 101\n"},
      {"NULL format", {"NULL", Target(a, "7")}, 1, "NULL format in table model\n"},
      {"missing row", {"'phml'", Target(a, "7")}, 1, "missing row with rowid 2 in phsp_targets\n"},
      {"no digits",
       {"'phml'", Target(a, "7"), {{kNil, {{1, "phsp:targetx", 1, 's'}}, {{kNil}}}}},
       1,
       "missing row with rowid 0 in phsp_targets\n"},
      {"row id beyond int",
       {"'phml'", "", {{kNil, {{1, "phsp:target2147483648", 1, 's'}}, {{kNil}}}}},
       1,
       "row id out of range in the name phsp:target2147483648\n"},
      {"not a UUID",
       {"'phml'", Target("nonsense", "7") + Target(a, "2")},
       1,
       "invalid uuid string: nonsense\n"},
      {"NULL id",
       {"'phml'", "INSERT INTO phsp_targets VALUES ('" + a + "', NULL, '');" + Target(a, "2")},
       1,
       "NULL id in phsp_targets row 1\n"},
      {"a state in the generated model",
       {"'phml'", "", {{kNil, {{1, "k1", 1, 'x'}}, {{kNil}}}}},
       1,
       "unexpected data type: 4\n"},
      {"short source layer",
       {"'phml'", Target(a, "7") + Target(a, "2"), kSource, {0, 0, 0, 0}},
       1,
       "could not read data with size: 7\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    Result r = Store(box, c.setup);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(Values(box.Read("stored")), kTargetLayer) << c.name;
  }
  // A database without a model table: preparing the query fails with SQLite's general error 1.
  // Neither the target layout nor the layer is written here, yet the database error is the one
  // reported.
  Sandbox box;
  ExecSql(box.Path("db"), "CREATE TABLE other (x)");
  box.Write("generated-layout", LayoutStream(kSource));
  box.Write("generated-init", Layer(kSourceLayer));
  Result r = box.Run("ostrel-store", {"db", "generated-layout", "generated-init", "layout", "x"});
  EXPECT_EQ(r.status, 254);
  // rfind with position 0 tests for a prefix, which leaves the line number after the file name
  // open.
  EXPECT_EQ(r.err.rfind("failed to prepare statement: 1 (ostrel-store-main.cc:", 0), 0u) << r.err;
}

TEST(OstrelStore, ShortTargetLayerIsLengthened) {
  Sandbox box;
  // Both rows name k of sector B, slot 8, so the first row's 11 is kept.
  WriteInputs(box, {"'phml'", Target(kB, "2") + Target(kB, "2")});
  box.Write("stored", Layer({0, 1}));
  Result r = RunStore(box);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> layer = Values(box.Read("stored"));
  // The layer grows from 2 values to 9, just enough to hold slot 8; slot 9, a variable parameter,
  // is not added. The assertion also guards the index below.
  ASSERT_EQ(layer.size(), 9u);
  EXPECT_EQ(layer[8], 11);
}

// A layer whose rewrite cannot be written (a full disk) is reported, not taken as stored.
TEST(OstrelStore, FullDisk) {
  Sandbox box;
  WriteInputs(box, {"'phml'", Target(kA, "7") + Target(kB, "2")});
  // Writes to /dev/full fail with ENOSPC. The link has to be made without Store, which would
  // create a regular file named stored, and symlink fails on an existing name.
  ASSERT_EQ(symlink("/dev/full", box.Path("stored").c_str()), 0);
  Result r = RunStore(box);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write stored\n");
}

TEST(OstrelStore, UnopenableFiles) {
  Sandbox box;
  Inputs s{"'phml'", Target(kA, "7")};
  box.Write("generated-init", Layer(kSourceLayer));
  // This run serves to write all the inputs. It fails because kSource names target2 and only row 1
  // exists.
  Result r = Store(box, s);
  ASSERT_EQ(r.status, 1);  // row 2 missing
  box.Run("rm", {"stored"});
  // Adds row 2, so that the next runs no longer stop at the missing row and reach the file errors.
  ExecSql(box.Path("db"), Target(kA, "2"));
  r = box.Run("ostrel-store", {"db", "generated-layout", "generated-init", "layout", "stored"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "stored: No such file or directory\n");
  // The fourth input name changes from the layer to the source layer; the message quotes the path
  // as it was given.
  r = box.Run("ostrel-store", {"db", "generated-layout", "nothing", "layout", "stored"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "nothing: No such file or directory\n");
}

}  // namespace
