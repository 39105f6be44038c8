// ostrel-sbml on small models: the printed forms of formulas, initial values, the models it
// refuses, and its command line.
#include <gtest/gtest.h>

#include <string>

#include "database.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs ostrel-sbml on the model file named by a fresh model database.
Result RunOn(const Sandbox& box, const std::string& model_file) {
  std::string db = box.Path("model");
  EXPECT_EQ(SaveModelFile(db.c_str(), model_file.c_str()), 1);
  return box.Run("ostrel-sbml", {"model"});
}

std::string Document(const std::string& model) {
  return "<?xml version='1.0' encoding='UTF-8'?>\n"
         "<sbml xmlns='http://www.sbml.org/sbml/level3/version1/core' level='3' version='1'>"
         "<model id='m'>" + model + "</model></sbml>\n";
}

std::string Math(const std::string& body) {
  return "<math xmlns='http://www.w3.org/1998/Math/MathML'>" + body + "</math>";
}

const char kParameters[] =
    "<listOfParameters><parameter id='p' value='1' constant='false'/>"
    "<parameter id='q' value='2' constant='false'/></listOfParameters>";

TEST(Sbml, FormulasPrintInTheFormsTheCompilerAccepts) {
  Sandbox box;
  box.CopyFixture("sbml/math.xml", "math.xml");
  Result r = RunOn(box, box.Path("math.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "a sbml:r1 (root %sbml:x)\n"
            "a sbml:r2 (power %sbml:x (divide 1 3))\n"
            "a sbml:l1 (log %sbml:x)\n"
            "a sbml:l2 (log (logbase 2) %sbml:x)\n"
            "a sbml:l3 (log %sbml:x)\n"
            "a sbml:c (ceiling %sbml:x)\n"
            "a sbml:p (piecewise (piece 1 (gt %sbml:x 2)) (piece 2 true) "
            "(otherwise (minus %sbml:x)))\n"
            "a sbml:t (times (times %time 2.5e-07) 1e+06)\n"
            "a sbml:n (times (plus %sbml:x 1) (plus 3 1))\n"
            "c sbml:x 4\n");
}

TEST(Sbml, InitialValuesFromAmountsConcentrationsAndInitialAssignments) {
  Sandbox box;
  box.CopyFixture("sbml/values.xml", "values.xml");
  Result r = RunOn(box, box.Path("values.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "o sbml:A 1.5 (divide (minus %sbml:R) %sbml:V)\n"
            "o sbml:B 1 (minus %sbml:R)\n"
            "o sbml:E 7 (times 2 %sbml:R)\n"
            "a sbml:R (times (times %sbml:k %sbml:A) %sbml:B)\n"
            "c sbml:V 2\n"
            "c sbml:W 4\n"
            "c sbml:Z 1\n"
            "c sbml:C 0.5\n"
            "c sbml:D 3\n"
            "c sbml:F 0.5\n"
            "c sbml:k 1.5\n"
            "c sbml:p 4.75\n");
}

TEST(Sbml, AmountsInAVaryingCompartmentGetNamesOfTheirOwn) {
  // V grows with time; S keeps its amount 2, and the name S_amount is taken.
  Sandbox box;
  box.Write("m.xml",
            Document("<listOfCompartments><compartment id='V' size='1' constant='false'/>"
                     "</listOfCompartments><listOfSpecies><species id='S' compartment='V' "
                     "initialAmount='2' hasOnlySubstanceUnits='false' boundaryCondition='false' "
                     "constant='true'/></listOfSpecies><listOfParameters><parameter "
                     "id='S_amount' value='3' constant='true'/></listOfParameters>"
                     "<listOfRules><assignmentRule variable='V'>" +
                     Math("<apply><plus/><cn>1</cn><csymbol encoding='text' definitionURL="
                          "'http://www.sbml.org/sbml/symbols/time'>t</csymbol></apply>") +
                     "</assignmentRule></listOfRules>"));
  Result r = RunOn(box, box.Path("m.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "a sbml:V (plus 1 %time)\n"
            "a sbml:S (divide %sbml:S_amount_1 %sbml:V)\n"
            "c sbml:S_amount_1 2\n"
            "c sbml:S_amount 3\n");
}

TEST(Sbml, RefusesWhatTheTextCannotExpress) {
  struct Case {
    std::string model;
    std::string message;
  };
  const std::string rule_p = "<listOfRules><assignmentRule variable='p'>";
  const Case cases[] = {
      {std::string(kParameters) +
           "<listOfEvents><event useValuesFromTriggerTime='true'><trigger initialValue='true' "
           "persistent='true'>" + Math("<true/>") + "</trigger><listOfEventAssignments>"
           "<eventAssignment variable='p'>" + Math("<cn>2</cn>") +
           "</eventAssignment></listOfEventAssignments></event></listOfEvents>",
       "not yet support events"},
      {std::string(kParameters) + "<listOfRules><algebraicRule>" +
           Math("<apply><minus/><ci>p</ci><ci>q</ci></apply>") + "</algebraicRule></listOfRules>",
       "not yet support algebraic rules"},
      {std::string(kParameters) + "<listOfRules><rateRule variable='p'>" +
           Math("<apply><csymbol encoding='text' "
                "definitionURL='http://www.sbml.org/sbml/symbols/delay'>delay</csymbol>"
                "<ci>q</ci><cn>1</cn></apply>") + "</rateRule></listOfRules>",
       "not yet support DELAY"},
      {"<listOfCompartments><compartment id='c' size='1' constant='true'/></listOfCompartments>"
       "<listOfSpecies><species id='s' compartment='c' initialAmount='1' "
       "hasOnlySubstanceUnits='false' boundaryCondition='false' constant='false'/>"
       "</listOfSpecies><listOfReactions><reaction id='r' reversible='false' fast='true'>"
       "<listOfReactants><speciesReference species='s' stoichiometry='1' constant='true'/>"
       "</listOfReactants><kineticLaw>" + Math("<ci>s</ci>") + "</kineticLaw></reaction>"
       "</listOfReactions>",
       "not yet support fast reactions"},
      {std::string(kParameters) + "<listOfInitialAssignments><initialAssignment symbol='p'>" +
           Math("<ci>q</ci>") + "</initialAssignment><initialAssignment symbol='q'>" +
           Math("<apply><plus/><ci>p</ci><cn>1</cn></apply>") +
           "</initialAssignment></listOfInitialAssignments>",
       "could not compute the initial value of p: it depends on itself through p"},
      {std::string(kParameters) + "<listOfInitialAssignments><initialAssignment symbol='q'>" +
           Math("<ci>nowhere</ci>") + "</initialAssignment></listOfInitialAssignments>",
       "could not compute the initial value of q: unknown id nowhere"},
      {std::string(kParameters) + "<listOfInitialAssignments><initialAssignment symbol='p'>" +
           Math("<cn>3</cn>") + "</initialAssignment></listOfInitialAssignments>" + rule_p +
           Math("<ci>q</ci>") + "</assignmentRule></listOfRules>",
       "could not give p the initial value of its initial assignment: an assignment rule or "
       "reaction defines it"},
      {"<listOfFunctionDefinitions><functionDefinition id='f'>" +
           Math("<lambda><bvar><ci>x</ci></bvar><apply><ci>f</ci><ci>x</ci></apply></lambda>") +
           "</functionDefinition></listOfFunctionDefinitions>" + kParameters + rule_p +
           Math("<apply><ci>f</ci><ci>q</ci></apply>") + "</assignmentRule></listOfRules>",
       "function definition calls itself: f"},
      {"<listOfFunctionDefinitions><functionDefinition id='f'>" +
           Math("<lambda><bvar><ci>x</ci></bvar><ci>x</ci></lambda>") +
           "</functionDefinition></listOfFunctionDefinitions>" + kParameters + rule_p +
           Math("<apply><ci>f</ci><ci>q</ci><cn>1</cn></apply>") +
           "</assignmentRule></listOfRules>",
       "function f called with 2 arguments, defined with 1"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.Write("m.xml", Document(c.model));
    Result r = RunOn(box, box.Path("m.xml"));
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_EQ(r.out, "") << c.message;
  }
}

TEST(Sbml, ACallLeftUnexpandedFailsAfterTheLinesBeforeIt) {
  // A function definition without a body (allowed from Level 3 Version 2 on) is not
  // expanded; its call has no text.
  Sandbox box;
  box.Write("m.xml",
            "<?xml version='1.0' encoding='UTF-8'?>\n"
            "<sbml xmlns='http://www.sbml.org/sbml/level3/version2/core' level='3' "
            "version='2'><model id='m'><listOfFunctionDefinitions>"
            "<functionDefinition id='f'/></listOfFunctionDefinitions>" +
                std::string(kParameters) + "<listOfRules><rateRule variable='q'>" +
                Math("<ci>p</ci>") + "</rateRule><assignmentRule variable='p'>" +
                Math("<apply><plus/><cn>1</cn><apply><ci>f</ci><ci>q</ci></apply></apply>") +
                "</assignmentRule></listOfRules></model></sbml>\n");
  Result r = RunOn(box, box.Path("m.xml"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "not yet support user-defined functions\n");
  EXPECT_EQ(r.out, "o sbml:q 2 %sbml:p\na sbml:p (plus 1");
}

TEST(Sbml, UnreadableModels) {
  Sandbox box;
  box.Write("broken.xml", "<?xml version='1.0'?><sbml level='3' version='1'><model");
  box.Write("empty.xml", "");
  for (const char* name : {"missing.xml", "broken.xml", "empty.xml"}) {
    Sandbox run;
    Result r = RunOn(run, box.Path(name));
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, "could not create ODE model: " + box.Path(name) + "\n");
    EXPECT_EQ(r.out, "");
  }
  // A database that names no model file.
  Result r = box.Run("ostrel-sbml", {"no-such-database"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("failed to open database: ", 0), 0u) << r.err;
}

TEST(Sbml, OutputThatCannotBeWrittenIsReported) {
  Sandbox box;
  box.CopyFixture("sbml/values.xml", "values.xml");
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), box.Path("values.xml").c_str()), 1);
  Result r = box.Run("sh", {"-c", "ostrel-sbml model > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not write the ODE-model text\n");
}

TEST(Sbml, CommandLine) {
  Sandbox box;
  const std::string usage =
      "usage: ostrel-sbml PATH\noptions:\n"
      "  --input arg           Input file name\n"
      "  -h [ --help ]         Show this message\n";
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{}, 1}, {{"-h"}, 1}, {{"-h", "model"}, 0}, {{"--help", "model"}, 0},
      {{"a", "b"}, 1}, {{"--bogus", "model"}, 1},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-sbml", c.args);
    EXPECT_EQ(r.status, c.status) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
