// ostrel-sedml on small SED-ML documents and on the shared examples: the rows of models,
// sims, tasks and dgs, and each refusal, which leaves the batch database with its input
// table only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_support.h"
#include "support/model_db.h"
#include "support/program.h"

using batch_test::Generator;
using batch_test::Sedml;
using batch_test::Tables;
using batch_test::TimeCourse;
using testing_support::QueryRows;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

using Rows = std::vector<std::string>;

// Two sources under the ids m1 and m2. The refusals below rely on there being no M1 and no m3. The
// language l is made up, and the import takes it.
const char kModels[] =
    "<model id='m1' language='l' source='decay.phml'/>"
    "<model id='m2' language='l' source='other.xml'/>";

// The document is stored as sedml.xml, the name that the read errors mention. The import then adds
// its tables to x.db, where WriteBatch has made the input table.
Result Import(const Sandbox& box, const std::string& sedml) {
  batch_test::WriteBatch(box, sedml);
  return box.Run("ostrel-sedml", {"x.db"});
}

// Each task gets its own row in models, sims and tasks under the same row id, even when tasks
// share a model: m1 serves t1 and t2, so decay.phml is listed twice.
TEST(OstrelSedml, OneRowOfEachTableAPerTaskInLockstep) {
  Sandbox box;
  // The step is the end time over the number of points: s1 gives 100 / 1000 = 0.1, whatever its
  // initial and output start times are. Granularity falls back to 1 when it is absent or negative,
  // as in s1 and s3. The 5x of s4 is read as 5, and for s2 the plain attribute's 10 is used beside
  // an o:granularity of 0.
  const std::string simulations =
      "<uniformTimeCourse id='s1' initialTime='5' outputStartTime='7' outputEndTime='100' "
      "numberOfPoints='1000'><algorithm kisaoID='KISAO:0000030'/></uniformTimeCourse>" +
      TimeCourse("s2", "1", "4", "KISAO:0000032", " o:granularity='0' granularity='10'") +
      TimeCourse("s3", "10", "3", "KISAO:0000032", " o:granularity='-3'") +
      TimeCourse("s4", "1", "8", "KISAO:0000032", " o:granularity='5x'") +
      // A second simulation of the id s1 is never used.
      TimeCourse("s1", "7", "7", "KISAO:0000032");
  const std::string tasks =
      "<task id='t1' modelReference='m1' simulationReference='s1'/>"
      "<task id='t2' modelReference='m1' simulationReference='s2'/>"
      "<task id='t3' modelReference='m2' simulationReference='s3'/>"
      "<task id='t4' modelReference='m2' simulationReference='s4'/>";
  // Only a generator with a single variable and a target that is not empty gives a row. So b, with
  // two variables, and c, with an empty target, are left out, and task 2 has no rows.
  const std::string generators = Generator("a", {{"t1", "u x"}}) +
                                 Generator("b", {{"t2", "u y"}, {"t2", "u z"}}) +
                                 Generator("c", {{"t2", ""}}) + Generator("d", {{"t3", "u w"}}) +
                                 Generator("e", {{"t1", "u v"}});
  Result r = Import(box, Sedml(simulations, kModels, tasks, generators));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  const std::string db = box.Path("x.db");
  EXPECT_EQ(Tables(db), "dgs input models sims tasks");
  EXPECT_EQ(
      QueryRows(db, "SELECT rowid, * FROM models"),
      (Rows{"1|decay.phml|NULL", "2|decay.phml|NULL", "3|other.xml|NULL", "4|other.xml|NULL"}));
  EXPECT_EQ(QueryRows(db, "SELECT rowid, * FROM sims"),
            (Rows{"1|euler|100.0|0.1|1", "2|rk4|1.0|0.25|10", "3|rk4|10.0|3.33333333333333|1",
                  "4|rk4|1.0|0.125|5"}));
  EXPECT_EQ(QueryRows(db, "SELECT rowid, * FROM tasks"),
            (Rows{"1|1|1", "2|2|2", "3|3|3", "4|4|4"}));
  // Rows are grouped by task, and within a task they keep the document order: a and e of task 1
  // come before d of task 3, although d is written before e.
  EXPECT_EQ(QueryRows(db, "SELECT * FROM dgs"), (Rows{"1|u x", "1|u v", "3|u w"}));
  // The printed step has only 15 digits. Comparing inside SQL shows that the stored number is the
  // full double of 10 / 3.
  EXPECT_EQ(QueryRows(db, "SELECT step = 10.0 / 3 FROM sims WHERE rowid = 3"), (Rows{"1"}));
}

// Each case changes one part of a document that is otherwise valid, so the message can be tied to
// that part.
TEST(OstrelSedml, RefusalsLeaveOnlyTheInputTable) {
  const std::string s = TimeCourse("s", "1", "4");
  const std::string task = "<task id='t' modelReference='m1' simulationReference='s'/>";
  struct Case {
    const char* name;
    std::string sedml;
    std::string err;
  };
  // Three cases reach a step that is not positive: 1 / 0, 1 / -4 and 0 / 4. A granularity of
  // 2147483648 is one more than an int holds and is refused, unlike the negative one above, which
  // is tolerated. In the last case the first task is valid and the second is not, so whatever was
  // done for the first must be undone.
  const Case cases[] = {
      {"no sedML", "<other/>", "no <sedML> element in SED-ML\n"},
      {"no models", Sedml(s, "", task), "no <model>s in SED-ML\n"},
      {"no simulations", Sedml("", kModels, task), "no simulations in SED-ML\n"},
      {"no tasks", Sedml(s, kModels, ""), "no tasks in SED-ML\n"},
      {"task without simulation reference", Sedml(s, kModels, "<task id='t' modelReference='m1'/>"),
       "invalid task in SED-ML\n"},
      {"unknown model",
       Sedml(s, kModels, "<task id='t' modelReference='M1' simulationReference='s'/>"),
       "invalid model reference in SED-ML: M1\n"},
      {"unknown simulation",
       Sedml(s, kModels, "<task id='t' modelReference='m1' simulationReference='x'/>"),
       "invalid simulation reference in SED-ML\n"},
      {"no algorithm",
       Sedml("<uniformTimeCourse id='s' initialTime='0' outputStartTime='0' outputEndTime='1' "
             "numberOfPoints='4'/>",
             kModels, task),
       "invalid algorithm in SED-ML\nfailed to bind algorithm: 0\n"},
      {"other algorithm", Sedml(TimeCourse("s", "1", "4", "KISAO:0000019"), kModels, task),
       "unexpected kisaoID of algorithm in SED-ML: KISAO:0000019\nfailed to bind algorithm: 0\n"},
      {"no points", Sedml(TimeCourse("s", "1", "0"), kModels, task),
       "invalid step of simulation in SED-ML: 1 / 0\n"},
      {"negative points", Sedml(TimeCourse("s", "1", "-4"), kModels, task),
       "invalid step of simulation in SED-ML: 1 / -4\n"},
      {"zero end time", Sedml(TimeCourse("s", "0", "4"), kModels, task),
       "invalid step of simulation in SED-ML: 0 / 4\n"},
      {"granularity beyond int",
       Sedml(TimeCourse("s", "1", "4", "KISAO:0000032", " o:granularity='2147483648'"), kModels,
             task),
       "invalid granularity of simulation in SED-ML: 2147483648\n"},
      {"a later task fails",
       Sedml(s, kModels, task + "<task id='u' modelReference='m3' simulationReference='s'/>"),
       "invalid model reference in SED-ML: m3\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    Result r = Import(box, c.sedml);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    // The import is all or nothing: not even empty tables may stay behind.
    EXPECT_EQ(Tables(box.Path("x.db")), "input") << c.name;
  }
}

// The examples lie outside the project, so the test is skipped when their folder is absent.
TEST(OstrelSedml, SharedExamplesAreRefused) {
  const std::string dir = testing_support::SharedDir("sedml-examples");
  if (dir.empty()) GTEST_SKIP() << "no ../shared/sedml-examples beside the project";
  struct Case {
    const char* file;
    std::string err;
  };
  // The id is cut before its last two digits; each case adds 19 or 88.
  const std::string kisao = "unexpected kisaoID of algorithm in SED-ML: KISAO:00000";
  const std::string unread = "failed to read SED-ML file: ";
  // An empty err stands for a file that cannot be read at all; its message is put together in the
  // loop.
  const Case cases[] = {
      {"01-spec-leloupSbml.xml", kisao + "19\nfailed to bind algorithm: 0\n"},
      {"02-spec-IkBNFkB_Signaling.xml", kisao + "19\nfailed to bind algorithm: 0\n"},
      {"03-sedMLBIOM12-repressilator.xml", kisao + "88\nfailed to bind algorithm: 0\n"},
      {"05-predatorPreySedml-reports.xml", ""},
      {"08-NEG-predatorPreySedmlDefectiveXRefs.xml", ""},
  };
  for (const Case& c : cases) {
    std::string content = testing_support::ReadFile(dir + "/" + c.file);
    // An empty text could be refused as unreadable too, and the cases with an empty err would then
    // pass without their example.
    ASSERT_FALSE(content.empty()) << c.file;
    Sandbox box;
    Result r = Import(box, content);
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, c.err.empty() ? unread + "sedml.xml\n" : c.err) << c.file;
    EXPECT_EQ(Tables(box.Path("x.db")), "input") << c.file;
  }
}

// The tag is cut off, so the XML itself fails to parse. That is a different refusal from a
// well-formed document without a sedML element.
TEST(OstrelSedml, UnreadableInput) {
  Sandbox box;
  Result r = Import(box, "<sedML");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("failed to read SED-ML file: sedml.xml\n"), std::string::npos) << r.err;
}

}  // namespace
