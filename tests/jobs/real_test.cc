// The load makefile run by ostrel-make with the real programs on small models. A run whose
// programs are not all built yet is skipped, naming the missing ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database.h"
#include "support/program.h"

using testing_support::MissingPrograms;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// A job folder whose model database names the model file, with its file.txt and the
// run-mode load.mk made by the real programs.
void PrepareJob(const Sandbox& box, const std::string& model_file) {
  // The model database must exist before ostrel-file can read the type from it, and
  // ostrel-loadconfig in turn needs that type, hence the order of the steps here.
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), box.Path(model_file).c_str()), 1);
  Result r = box.Run("sh", {"-c", "ostrel-file model > file.txt &&"
                                  " ostrel-loadconfig run < file.txt > load.mk"});
  // A fatal failure returns from this helper only, not from the test that called it.
  ASSERT_EQ(r.status, 0) << r.err;
}

TEST(LoadMakefile, PhmlRunLengthInStepUnits) {
  Sandbox box;
  box.CopyFixture("jobs/span.phml", "span.phml");
  PrepareJob(box, "span.phml");
  Result r = box.Run("ostrel-make", {"-f", "load.mk", "conf.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The length is given in the unit of the step: 2 minutes with a step in seconds would be 2 * 60
  // = 120. The granularity is still absent, because the makefile of a single run appends it
  // afterwards.
  EXPECT_EQ(box.Read("conf.txt"), "unspecified\n120 0.01\n");
  // The unit file was made on the way to conf.txt, so this must follow the make run. The last two
  // columns are denominator and numerator: a minute is 60/1 seconds, printed as 1 60.
  Result units = box.Run("ostrel-unitoftime", {"--text", "unit"});
  EXPECT_EQ(units.out, "1 second 1 1\n2 minute 1 60\n");
}

TEST(LoadMakefile, PhmlLoadProducts) {
  std::string missing = MissingPrograms({"ostrel-layout", "ostrel-flow", "ostrel-init",
                                         "ostrel-overwrite", "ostrel-param", "ostrel-var"});
  // The skip has to come before the folder is prepared, as make would fail at the first program it
  // cannot find.
  if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;
  Sandbox box;
  box.CopyFixture("jobs/span.phml", "span.phml");
  PrepareJob(box, "span.phml");
  Result r = box.Run("ostrel-make", {"-f", "load.mk", "load"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* product : {"nc", "overwrite", "param", "unitoftime", "var"}) {
    EXPECT_TRUE(box.Exists(product)) << product;
  }
}

TEST(LoadMakefile, SbmlLoadProducts) {
  std::string missing =
      MissingPrograms({"ostrel-layout", "ostrel-init", "ostrel-param", "ostrel-var"});
  if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;
  Sandbox box;
  // A single rate rule, dx/dt = -k * x, with x starting at 1 and k at 0.5.
  box.Write("decay.xml",
            "<?xml version='1.0' encoding='UTF-8'?>\n"
            "<sbml xmlns='http://www.sbml.org/sbml/level2/version4' level='2' version='4'>"
            "<model id='decay'><listOfParameters>"
            "<parameter id='x' value='1' constant='false'/>"
            "<parameter id='k' value='0.5'/></listOfParameters>"
            "<listOfRules><rateRule variable='x'>"
            "<math xmlns='http://www.w3.org/1998/Math/MathML'><apply><times/><apply><minus/>"
            "<ci>k</ci></apply><ci>x</ci></apply></math></rateRule></listOfRules>"
            "</model></sbml>\n");
  PrepareJob(box, "decay.xml");
  // The type decides which load makefile is generated, so a wrong one is reported here and not as
  // a puzzling make failure.
  ASSERT_EQ(box.Read("file.txt"), "sbml\n");
  Result r = box.Run("ostrel-make", {"-f", "load.mk", "load"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* product : {"overwrite", "param", "var"}) {
    EXPECT_TRUE(box.Exists(product)) << product;
  }
  // The SBML load makefile writes a fixed length and step into conf.txt, so it needs no reduction
  // of units.
  EXPECT_FALSE(box.Exists("nc"));
  EXPECT_FALSE(box.Exists("unitoftime"));
}

}  // namespace
