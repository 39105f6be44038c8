// ostrel-phsp on hand-made batch databases and small PHSP documents: the value lists of
// ranges, the task databases and model files, the batch rules x.mk (also as the stub kit
// prints them), and each refusal with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_support.h"
#include "support/model_db.h"
#include "support/program.h"
#include "support/stub_kit.h"

using batch_test::Phsp;
using batch_test::Tables;
using batch_test::WriteTasks;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

using Rows = std::vector<std::string>;

// The module id comes back unchanged in the first row of phsp_targets. Targets that name SBML ids
// instead get the all-zero id there.
const char kModule[] = "11111111-2222-4333-8444-555555555552";

// The arguments go into the text as they are, without escaping. That lets a test pass an entity
// reference such as &k; through to the parser, but an apostrophe in format or iref would end the
// attribute.
std::string Model(const std::string& iref, const std::string& content,
                  const std::string& format = "phml") {
  return "<model format='" + format + "' iref='" + iref + "'>" + content + "</model>";
}

// Makes a set of exactly one parameter. Empty ranges give a parameter without values, so in the
// refusals of bad names the name is the only thing that can be wrong.
std::string Parameter(const std::string& name, const std::string& ranges) {
  return "<parameter-set><parameter name='" + name + "'>" + ranges + "</parameter></parameter-set>";
}

// The bounds are strings, not numbers, so that a case controls the exact spelling that is parsed:
// 1e2, 2/3, x or 1e-10.
std::string Interval(const std::string& lower, const std::string& upper, const std::string& step) {
  return "<range type='interval' lower='" + lower + "' upper='" + upper + "' step='" + step + "'/>";
}

// Stored in phsp_targets as the prefix expression (times %k1 3), with a blank before it; the
// identifier gains a percent sign.
const char kMath[] =
    "<value><math xmlns='http://www.w3.org/1998/Math/MathML'><apply><times/><ci>k1</ci>"
    "<cn>3</cn></apply></math></value>";

// The order of sources sets the row ids: the first source is task 1 and model 1, the second is 2,
// and so on. Tests that need a raw document, or a change between the two steps, call WriteTasks
// and the program themselves.
Result RunPhsp(const Sandbox& box, const std::vector<std::string>& sources,
               const std::string& models) {
  WriteTasks(box, sources, Phsp(models));
  return box.Run("ostrel-phsp", {"x.db"});
}

// The x.mk text of one task N.
std::string TaskRules(const std::string& n) {
  // The folder stands after the bar, as an order-only prerequisite: make creates it first, but a
  // newer folder time does not rebuild the files in it. In the Makefile rule the first command
  // writes with > and the next two append with >>, so their order matters. file.txt and conf.txt
  // are prerequisites there because those two commands read them.
  return n + "/file.txt: " + n + "/model | " + n + "\n\tostrel-file $< > $@\n\n" + n +
         "/conf.txt: | " + n + "\n\tostrel-taskpref " + n + " x.db > $@\n\n" + n + "/spec.txt: | " +
         n + "\n\tostrel-taskspec " + n + " x.db > $@\n\n" + n + "/Makefile: " + n + "/file.txt " +
         n + "/conf.txt\n\tostrel-enum " + n + "/db > $@\n\tostrel-loadconfig exec < " + n +
         "/file.txt >> $@\n\tostrel-taskconfig exec " + n + "/conf.txt >> $@\n\n";
}

// Without .DEFAULT_GOAL make would take the first rule of x.mk, the file.txt of the first task,
// and stop there. The leading newline is the blank line after the all rule.
const char kRulesEnd[] = "\n.PHONY: all\n.DEFAULT_GOAL = all\n";

// Every case has the one parameter k1 in task 1, so the whole table is a single row: the name, a
// bar and the joined list.
TEST(OstrelPhsp, ValueListsOfRanges) {
  struct Case {
    // Printed with a failed check, as all cases share one test body.
    const char* name;
    std::string range;
    const char* values;
  };
  // A list stops at the last value not above upper: from 1 by 0.3 the next after 1.9 would be 2.2,
  // beyond 2. Tenths must be exact: in doubles 0.1 + 0.1 + 0.1 is slightly more than 0.3, and the
  // last value would be lost. Reading a bound stops at the first character that does not fit, so
  // 2/3 counts as 2. 1000000 is expected as 1e+06, while 1000001 keeps all its digits. The text of
  // an enum is kept with its blanks.
  const Case cases[] = {
      {"steps of 0.3", Interval("1", "2", "0.3"), "1,1.3,1.6,1.9"},
      {"upper reached exactly", Interval("0", "1", "0.25"), "0,0.25,0.5,0.75,1"},
      {"tenths without drift", Interval("0.1", "0.3", "0.1"), "0.1,0.2,0.3"},
      {"lower equals upper", Interval("1", "1", "1"), "1"},
      {"negative lower", Interval("-1.5", "0", "0.5"), "-1.5,-1,-0.5,0"},
      {"exponent", Interval("1e2", "100", "1"), "100"},
      {"text after the number", Interval("2/3", "2", "1"), "2"},
      {"seven digits", Interval("1000000", "1000002", "1"), "1e+06,1000001,1000002"},
      {"large values", Interval("1e6", "2e6", "1e6"), "1e+06,2e+06"},
      {"enum verbatim", "<range type='enum'>1, 2.5, 10</range>", "1, 2.5, 10"},
      {"enum of nothing", "<range type='enum'/>", ""},
  };
  // Each case writes to 1/db, so each needs a folder of its own.
  for (const Case& c : cases) {
    Sandbox box;
    Result r = RunPhsp(box, {"a.phml"}, Model("a.phml", Parameter("k1", c.range)));
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    // An enum of nothing still gives a row, k1 with an empty list. That differs from a missing row
    // and from a null, which QueryRows prints as NULL.
    EXPECT_EQ(QueryRows(box.Path("1/db"), "SELECT * FROM phsp_parameters"),
              (Rows{std::string("k1|") + c.values}))
        << c.name;
  }
}

// Entities the document declares are expanded in text and attributes; nothing outside it is
// read.
TEST(OstrelPhsp, ExpandsTheDocumentsOwnEntitiesOnly) {
  // One entity stands in an attribute and one in text. Both halves of the test share this model,
  // so they differ only in the DOCTYPE.
  const std::string models =
      Model("a.phml", Parameter("&k;", "<range type='enum'>&values;</range>"));
  // The DOCTYPE has to come before the root element but after an XML declaration, so it goes in
  // after the first line. In a text without a newline, npos + 1 wraps to 0 and it would go to the
  // front.
  auto with_doctype = [&](const std::string& doctype) {
    std::string text = Phsp(models);
    return text.insert(text.find('\n') + 1, doctype + "\n");
  };
  Sandbox box;
  WriteTasks(box, {"a.phml"}, with_doctype("<!DOCTYPE phsp [<!ENTITY k 'k1'>"
                                           "<!ENTITY values '1, 2.5'>]>"));
  Result r = box.Run("ostrel-phsp", {"x.db"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(QueryRows(box.Path("1/db"), "SELECT * FROM phsp_parameters"), (Rows{"k1|1, 2.5"}));

  // The outer file holds the same list as the internal entity above. If it were loaded, the run
  // would succeed just as before, so the failing status shows that it was not.
  Sandbox outside;
  outside.Write("values.txt", "1, 2.5");
  // The entity k stays internal, so the name still resolves and the refusal can only come from
  // values. The path comes from the sandbox, so the file that is named really exists.
  WriteTasks(outside, {"a.phml"},
             with_doctype("<!DOCTYPE phsp [<!ENTITY k 'k1'><!ENTITY values SYSTEM '" +
                          outside.Path("values.txt") + "'>]>"));
  r = outside.Run("ostrel-phsp", {"x.db"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("external entity not loaded: "), std::string::npos) << r.err;
  // For an empty text both sides would be npos and equal; the check before this one rules that
  // out.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
  EXPECT_EQ(r.out, "");
}

// Five tasks and two PHSP models: a.phml matches tasks 1 and 2, sub/b.xml matches task 5, and
// tasks 3 and 4 have sources that no PHSP model names.
TEST(OstrelPhsp, TaskDatabasesModelFilesAndRules) {
  Sandbox box;
  // Tasks 1 and 2 simulate a.phml: the PHSP model applies to task 2 only.
  const std::string models =
      Model("a.phml",
            "<parameter-set><parameter name='k1'>" + Interval("1", "2", "1") +
                "<range type='enum'>5</range></parameter><parameter name='_k2'/></parameter-set>"
                "<target-set><target module-id='" +
                kModule + "' physical-quantity-id='07'>" + kMath +
                "</target><target species-id='S' reaction-id='R'>" + kMath +
                "</target><target parameter-id='P'>" + kMath + "</target></target-set>") +
      Model("sub/b.xml", "", "sbml");
  Result r = RunPhsp(box, {"a.phml", "a.phml", "c.phml", "d.phml", "sub/b.xml"}, models);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The rules come in task order, then one rule that makes all the folders; make runs mkdir once
  // for each target. The all rule lists only spec.txt and Makefile, as file.txt and conf.txt are
  // reached through Makefile.
  EXPECT_EQ(r.out, TaskRules("2") + TaskRules("5") +
                       "2 5 :\n\tmkdir $@\n\nall: 2/spec.txt 2/Makefile 5/spec.txt 5/Makefile\n" +
                       kRulesEnd);
  EXPECT_FALSE(box.Exists("1"));
  // db_path marks the models that take part in the sweep. It stays NULL for task 1, whose source
  // is taken by task 2, and for the two unmatched ones.
  EXPECT_EQ(QueryRows(box.Path("x.db"), "SELECT rowid, db_path FROM models"),
            (Rows{"1|NULL", "2|2/db", "3|NULL", "4|NULL", "5|5/db"}));
  // There is no jobs table at this point; ostrel-enum is given the same database later, by the
  // Makefile rule.
  EXPECT_EQ(Tables(box.Path("2/db")), "model phsp_parameters phsp_targets");
  EXPECT_EQ(QueryRows(box.Path("2/db"), "SELECT * FROM model"), (Rows{"phml"}));
  // Each range is a row of its own, so k1 appears twice. The name _k2 is valid, but without a
  // range it leaves no row.
  EXPECT_EQ(QueryRows(box.Path("2/db"), "SELECT * FROM phsp_parameters"), (Rows{"k1|1,2", "k1|5"}));
  // Rows follow the document order. The quantity id is read as a decimal number, so 07 becomes 7.
  // When a target has both a species-id and a reaction-id, the reaction names it.
  EXPECT_EQ(QueryRows(box.Path("2/db"), "SELECT rowid, * FROM phsp_targets"),
            (Rows{std::string("1|") + kModule + "|7| (times %k1 3)",
                  "2|00000000-0000-0000-0000-000000000000|sbml:R| (times %k1 3)",
                  "3|00000000-0000-0000-0000-000000000000|sbml:P| (times %k1 3)"}));
  EXPECT_EQ(QueryRows(box.Path("5/db"), "SELECT * FROM model"), (Rows{"sbml"}));
  // The model files are absolute, against the PHSP file's folder.
  EXPECT_EQ(QueryRows(box.Path("2/model"), "SELECT CAST(model_file AS TEXT) FROM input"),
            (Rows{box.Path("a.phml")}));
  EXPECT_EQ(QueryRows(box.Path("5/model"), "SELECT CAST(model_file AS TEXT) FROM input"),
            (Rows{box.Path("sub/b.xml")}));
}

// The model path follows the folder of the PHSP file, not that of x.db or the working folder.
// Nothing here writes in/a.phml, so the path must be formed without the file being there.
TEST(OstrelPhsp, ModelFilesBesideAPhspFileInAnotherFolder) {
  Sandbox box;
  WriteTasks(box, {"a.phml"}, "");
  box.Run("mkdir", {"in"});
  box.Write("in/p.phsp", Phsp(Model("a.phml", "")));
  // WriteTasks has recorded its own PHSP file, so the path is changed afterwards. The cast stores
  // it as a blob instead of text.
  testing_support::ExecSql(box.Path("x.db"),
                           "UPDATE input SET phsp_file = CAST('in/p.phsp' AS BLOB)");
  Result r = box.Run("ostrel-phsp", {"x.db"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(QueryRows(box.Path("1/model"), "SELECT CAST(model_file AS TEXT) FROM input"),
            (Rows{box.Path("in/a.phml")}));
}

// Sources are compared with case, so A.phml does not match a.phml.
TEST(OstrelPhsp, UnmatchedModelIsSkippedWithAWarning) {
  Sandbox box;
  // The bogus range type would be a refusal if it were read. Success here shows that an unmatched
  // model is skipped before its content is looked at.
  Result r = RunPhsp(box, {"a.phml"},
                     Model("A.phml", Parameter("k1", "<range type='bogus'/>")) +
                         "<model format='sbml' iref='none'/>");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "warning: no SED-ML model has the source of <model> iref A.phml: skipped\n"
            "warning: no SED-ML model has the source of <model> iref none: skipped\n");
  // With no task left the frame of the rules is still printed. The folder rule then has no target
  // and all has no prerequisite, so make has nothing to do.
  EXPECT_EQ(r.out, std::string(":\n\tmkdir $@\n\nall:\n") + kRulesEnd);
  EXPECT_FALSE(box.Exists("1"));
}

// A document without any model gives no output at all, not even the empty all rule that skipped
// models leave.
TEST(OstrelPhsp, EmptyDocumentPrintsNothing) {
  Sandbox box;
  WriteTasks(box, {"a.phml"}, "<phsp/>");
  Result r = box.Run("ostrel-phsp", {"x.db"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(OstrelPhsp, Refusals) {
  // The target element is left open here, so that a case can add its children before end closes
  // it.
  const std::string target =
      "<target-set><target module-id='" + std::string(kModule) + "' physical-quantity-id='1'>";
  const std::string end = "</target></target-set>";
  // This too is left open; a case closes math and value itself.
  const std::string math = "<value><math xmlns='http://www.w3.org/1998/Math/MathML'>";
  // One document and the exact error text expected for it, spelling and final newline included.
  struct Case {
    const char* name;
    std::string content;  // of the model a.phml, or the whole document when it starts with <
    const char* err;
  };
  // Numbers are kept as 32-bit fractions. From 1073741823 by 0.5 the second value is 2147483647/2,
  // which just fits; the third is 1073741824/1, and adding 1/2 would need 2147483649 over 2. The
  // quantity id 4294967297 is 2^32 + 1 and would turn into a valid 1 if it were cut to 32 bits.
  // Naming a model twice attaches the database of task 1 a second time, hence the message about
  // db1.
  const Case cases[] = {
      {"unknown child of phsp", "<phsp><other/></phsp>", "unknown child of <phsp>: other\n"},
      {"unknown format", "<phsp><model format='cellml' iref='a.phml'/></phsp>",
       "unknown format of <model>: cellml\n"},
      {"missing format", "<phsp><model iref='a.phml'/></phsp>", "missing format of <model>\n"},
      {"missing iref", "<phsp><model format='phml'/></phsp>", "missing iref of <model>\n"},
      {"same model twice",
       "<phsp><model format='phml' iref='a.phml'/>"
       "<model format='phml' iref='a.phml'/></phsp>",
       "failed to attach database: database db1 is already in use\n"},
      {"unknown child of parameter-set", "<parameter-set><range/></parameter-set>",
       "unknown child of <parameter-set>: range\n"},
      {"missing name", "<parameter-set><parameter/></parameter-set>",
       "missing name of <parameter>\n"},
      {"SQL in a name", Parameter("a REAL); DROP TABLE jobs; --", ""),
       "invalid name of <parameter>: a REAL); DROP TABLE jobs; --\n"},
      {"blank in a name", Parameter("k 1", ""), "invalid name of <parameter>: k 1\n"},
      {"digit first", Parameter("1k", ""), "invalid name of <parameter>: 1k\n"},
      // A column of that name would hide the row id by which each job finds its values.
      {"the row id", Parameter("RowId", ""), "invalid name of <parameter>: RowId\n"},
      {"unknown range type", Parameter("k", "<range type='list'/>"),
       "unkown type of <range>: list\n"},
      {"missing range type", Parameter("k", "<range lower='1'/>"), "missing type of <range>\n"},
      {"lower unreadable", Parameter("k", Interval("x", "1", "1")), "failed to parse lower\n"},
      {"upper beyond 32 bits", Parameter("k", Interval("0", "2147483648", "1")),
       "failed to parse upper\n"},
      {"step too fine", Parameter("k", Interval("0", "1", "1e-10")), "failed to parse step\n"},
      {"a value beyond 32 bits", Parameter("k", Interval("1073741823", "2e9", "0.5")),
       "the values of <range> leave the range of rational numbers: 1073741824/1 + 1/2\n"},
      {"unknown range attribute", Parameter("k", "<range type='enum' max='1'/>"),
       "unknown attribute of <range>: max\n"},
      {"upper below lower", Parameter("k", Interval("1.5", "-1", "1")),
       "the upper value (-1/1) is smaller than the lower one (3/2)\n"},
      {"zero step", Parameter("k", Interval("0", "1", "0")),
       "the step value is non-positive: 0/1\n"},
      {"unknown child of target-set", "<target-set><value/></target-set>",
       "unknown child of <target-set>: value\n"},
      {"zero quantity id",
       "<target-set><target module-id='m' physical-quantity-id='0'/></target-set>",
       "invalid physical-quantity-id: 0\n"},
      {"quantity id beyond int",
       "<target-set><target module-id='m' physical-quantity-id='4294967297'/></target-set>",
       "invalid physical-quantity-id: 4294967297\n"},
      {"no quantity id", "<target-set><target module-id='m'/></target-set>",
       "missing physical-quantity-id of <target>\n"},
      {"no SBML id", "<target-set><target/></target-set>",
       "missing species-id/parameter-id/reaction-id of <target>\n"},
      {"unknown target attribute", "<target-set><target unit='1'/></target-set>",
       "unknown attribute of <target>: unit\n"},
      {"unknown child of target", target + "<math/>" + end,
       "unknown child element of <target>: math\n"},
      {"no value", target + end, "missing value of <target>\n"},
      {"unknown child of value", target + "<value><ci/></value>" + end,
       "unknown child element of <value>: ci\n"},
      {"two expressions", target + math + "<ci>a</ci><ci>b</ci></math></value>" + end,
       "two or more elements in <math>\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    // Most fragments begin with < as well, so the test is for <phsp; everything else is wrapped as
    // the content of the model a.phml.
    const std::string document = c.content[0] == '<' && c.content.compare(0, 5, "<phsp") == 0
                                     ? c.content
                                     : Phsp(Model("a.phml", c.content));
    WriteTasks(box, {"a.phml"}, document);
    Result r = box.Run("ostrel-phsp", {"x.db"});
    // EXPECT lets the remaining cases run after one fails.
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    // This holds for the doubled model too, where the first of the two is fine by itself, so the
    // model file must not appear before the whole document has passed.
    EXPECT_FALSE(box.Exists("1/model")) << c.name;
  }
}

// Each model is committed by itself: a.phml is complete before b.phml fails.
TEST(OstrelPhsp, AFailedModelKeepsTheCommittedOnes) {
  Sandbox box;
  // The second model has a good range before the bad one, so there is something to undo when it
  // fails.
  Result r = RunPhsp(box, {"a.phml", "b.phml"},
                     Model("a.phml", Parameter("k", "<range type='enum'>1</range>")) +
                         Model("b.phml", Parameter("k", "<range type='enum'>2</range><range/>")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missing type of <range>\n");
  EXPECT_EQ(QueryRows(box.Path("1/db"), "SELECT * FROM phsp_parameters"), (Rows{"k|1"}));
  // The good range of b.phml is gone, and so are the tables themselves.
  EXPECT_EQ(Tables(box.Path("2/db")), "");
}

TEST(OstrelPhsp, LongestNameFitsAFormLine) {
  // The longest name that is accepted and the first that is refused. The parameter has no ranges,
  // so only the length of its name can decide.
  for (std::size_t size : {973u, 974u}) {
    Sandbox box;
    const std::string name(size, 'k');
    Result r = RunPhsp(box, {"a.phml"}, Model("a.phml", Parameter(name, "")));
    EXPECT_EQ(r.status, size == 973 ? 0 : 1) << size;
  }
}

TEST(OstrelPhsp, StubKitPrintsTheSameRules) {
  Sandbox box;
  // The sources put the two matching models at rows 2 and 5, the same tasks that the stub is told
  // below.
  Result real =
      RunPhsp(box, {"x", "a.phml", "y", "z", "b.phml"}, Model("a.phml", "") + Model("b.phml", ""));
  ASSERT_EQ(real.status, 0) << real.err;
  Sandbox stubbed;
  // The database is an empty file; the stub gets its tasks from OSTREL_STUB_TASKS.
  stubbed.Write("x.db", "");
  Result stub = testing_support::RunWithStubs(stubbed, {"ostrel-phsp", "x.db"},
                                              {{"OSTREL_STUB_TASKS", "2 5"}});
  EXPECT_EQ(stub.out, real.out);
  Result none =
      testing_support::RunWithStubs(stubbed, {"ostrel-phsp", "x.db"}, {{"OSTREL_STUB_TASKS", ""}});
  // The same text as the real program prints when every model is skipped.
  EXPECT_EQ(none.out, std::string(":\n\tmkdir $@\n\nall:\n") + kRulesEnd);
}

TEST(OstrelPhsp, FullDiskFailsTheRules) {
  Sandbox box;
  WriteTasks(box, {"a.phml"}, Phsp(Model("a.phml", "")));
  // Every write to /dev/full fails for lack of space. The redirection needs a shell. Output may
  // sit in a buffer until the end, so the program has to check the final flush as well; otherwise
  // make would go on with a truncated x.mk.
  Result r = box.Run("sh", {"-c", "ostrel-phsp x.db > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
}

TEST(OstrelPhsp, UnreadableDocument) {
  Sandbox box;
  WriteTasks(box, {"a.phml"}, "");
  // The database still names phsp.xml, so the program fails on opening the file, not on its path.
  box.Run("rm", {"phsp.xml"});
  Result r = box.Run("ostrel-phsp", {"x.db"});
  EXPECT_EQ(r.status, 1);
  // A search, not a comparison, so other text around the message is allowed.
  EXPECT_NE(r.err.find("could not read phsp.xml\n"), std::string::npos) << r.err;
}

}  // namespace
