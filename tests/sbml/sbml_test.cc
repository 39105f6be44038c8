// ostrel-sbml on small models: the printed forms of formulas, initial values, the models it
// refuses, and its command line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "database.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs ostrel-sbml on the model file named by a fresh model database.
Result RunOn(const Sandbox& box, const std::string& model_file) {
  // The database stores the path of the model file, so that file may lie in another sandbox. The
  // command gets the relative name "model", which resolves inside box. SaveModelFile returns 1 on
  // success.
  std::string db = box.Path("model");
  EXPECT_EQ(SaveModelFile(db.c_str(), model_file.c_str()), 1);
  return box.Run("ostrel-sbml", {"model"});
}

// A Level 3 Version 1 document holding model; packages are further attributes of <sbml>.
std::string Document(const std::string& model, const std::string& packages = "") {
  return "<?xml version='1.0' encoding='UTF-8'?>\n"
         "<sbml xmlns='http://www.sbml.org/sbml/level3/version1/core' level='3' version='1'" +
         packages + "><model id='m'>" + model + "</model></sbml>\n";
}

// MathML is recognised by its namespace, so each formula body needs this wrapper.
std::string Math(const std::string& body) {
  return "<math xmlns='http://www.w3.org/1998/Math/MathML'>" + body + "</math>";
}

// Runs ostrel-sbml on the Level 3 Version 1 document of a model body (Document).
Result RunOnModel(const std::string& model, const std::string& packages = "") {
  // A new sandbox per call, so that no database or output of an earlier model is left over.
  Sandbox box;
  box.Write("m.xml", Document(model, packages));
  return RunOn(box, box.Path("m.xml"));
}

// The body of a Level 3 Version 1 model, and the line ostrel-sbml refuses it with (empty
// when it is accepted).
struct ModelCase {
  std::string model;
  std::string message;
};

// Runs ostrel-sbml on the document of each case: a refused model prints its one line and
// nothing on standard output, an accepted one no message.
void ExpectOutcomes(const std::vector<ModelCase>& cases) {
  for (const ModelCase& c : cases) {
    Result r = RunOnModel(c.model);
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 1) << c.message;
    EXPECT_EQ(r.err, c.message.empty() ? "" : c.message + "\n");
    // The text of an accepted model is not looked at here; tests that care about it compare it
    // themselves.
    if (!c.message.empty()) {
      EXPECT_EQ(r.out, "") << c.message;
    }
  }
}

// Both are declared non-constant, so that rules may set them. With no rules they print as "c
// sbml:p 1" and "c sbml:q 2". This is a char array: one operand must be made a std::string before
// it can be joined to a literal with +.
const char kParameters[] =
    "<listOfParameters><parameter id='p' value='1' constant='false'/>"
    "<parameter id='q' value='2' constant='false'/></listOfParameters>";

TEST(Sbml, FormulasPrintInTheFormsTheCompilerAccepts) {
  Sandbox box;
  box.CopyFixture("sbml/math.xml", "math.xml");
  Result r = RunOn(box, box.Path("math.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The whole text is compared, so the order of the lines counts: formulas come before constants.
  // Operators with more than two operands print as nested pairs, such as (times (times %time
  // 2.5e-07) 1e+06), and a logarithm names its base only where it is 2.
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
  // An "o" line gives a name, its initial value and its rate of change; an "a" line gives a name
  // and its formula; a "c" line gives a name and a fixed value. The rate of A is divided by V
  // while that of B is not, so the two must not be printed by one common form.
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
  // With hasOnlySubstanceUnits false, S in a formula means a concentration. The amount is fixed
  // but V is 1 + time, so S becomes the formula amount / V, and the amount moves to a constant of
  // its own. The parameter S_amount keeps its name and its value 3, so the new constant takes the
  // suffix _1.
  EXPECT_EQ(r.out,
            "a sbml:V (plus 1 %time)\n"
            "a sbml:S (divide %sbml:S_amount_1 %sbml:V)\n"
            "c sbml:S_amount_1 2\n"
            "c sbml:S_amount 3\n");
}

// Each model is refused before a line is printed, which ExpectOutcomes checks through the empty
// output. A refusal found later, in the middle of the text, cannot be put in this table; see
// ACallLeftUnexpandedFailsAfterTheLinesBeforeIt.
TEST(Sbml, RefusesWhatTheTextCannotExpress) {
  // Opens two elements. A case that uses it must add the formula and then close both
  // assignmentRule and listOfRules.
  const std::string rule_p = "<listOfRules><assignmentRule variable='p'>";
  // In the circular case p needs q and q needs p + 1, so the search comes back to p, and the
  // message names p twice. A NaN is caught in three places: written in a formula, given as a
  // parameter's value, and computed from 0 / 0 by an initial assignment. The last two messages say
  // whose value it is. The factorial here has the operand q, which is not a number known in
  // advance; one with fixed operands is folded and accepted in
  // NumbersPrintExactlyAndInfinitiesAsTheFiltersWriteThem.
  const std::vector<ModelCase> cases = {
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
      // No operation of the engine computes the factorial of a value that varies.
      {std::string(kParameters) + rule_p +
           Math("<apply><factorial/><apply><ceiling/><ci>q</ci></apply></apply>") +
           "</assignmentRule></listOfRules>",
       "not yet support factorial"},
      // The chain has no text for a NaN, and the engine stops at every NaN it stores.
      {std::string(kParameters) + "<listOfRules><rateRule variable='p'>" +
           Math("<apply><times/><ci>q</ci><notanumber/></apply>") + "</rateRule></listOfRules>",
       "not yet support NaN"},
      {"<listOfParameters><parameter id='p' value='NaN' constant='true'/></listOfParameters>",
       "not yet support NaN: the value of p"},
      {std::string(kParameters) + "<listOfInitialAssignments><initialAssignment symbol='q'>" +
           Math("<apply><divide/><cn>0</cn><cn>0</cn></apply>") +
           "</initialAssignment></listOfInitialAssignments>",
       "not yet support NaN: the value of q"},
  };
  ExpectOutcomes(cases);
}

TEST(Sbml, ACallLeftUnexpandedFailsAfterTheLinesBeforeIt) {
  // A function definition without a body (allowed from Level 3 Version 2 on) is not
  // expanded; its call has no text.
  Sandbox box;
  // Written out by hand because Document makes Version 1 documents, and the definition without a
  // body needs Version 2.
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
  // The status is what tells a reader of the output that the text is incomplete. The line for q is
  // whole, while the one for p stops at the call, after "(plus 1" and without a newline.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "not yet support user-defined functions\n");
  EXPECT_EQ(r.out, "o sbml:q 2 %sbml:p\na sbml:p (plus 1");
}

// A compartment of size 1 and a species s in it, with the given attributes.
std::string SpeciesIn(const std::string& species_attributes) {
  // The attributes are pasted in as they are. An empty string gives a species with neither amount
  // nor concentration, which is an error or not depending on whether an initial assignment sets s.
  return "<listOfCompartments><compartment id='c' size='1' constant='true'/>"
         "</listOfCompartments><listOfSpecies><species id='s' compartment='c' " +
         species_attributes +
         " hasOnlySubstanceUnits='false' boundaryCondition='false' constant='false'/>"
         "</listOfSpecies>";
}

// A reaction r turning s into nothing at the rate law, whose reactant reference has the
// given attributes.
std::string Reaction(const std::string& reference_attributes, const std::string& law) {
  // law goes into the kinetic law unchanged, so a caller can append a list of local parameters
  // after the formula. Empty reference_attributes leave the reactant without a stoichiometry and
  // without an id to name it by.
  return "<listOfReactions><reaction id='r' reversible='false' fast='false'><listOfReactants>"
         "<speciesReference species='s' constant='true' " + reference_attributes +
         "/></listOfReactants><kineticLaw>" + law + "</kineticLaw></reaction></listOfReactions>";
}

TEST(Sbml, RefusesModelsWithoutTheValuesTheTextNeeds) {
  // Reads both k and s, so k must have a value from the model's parameters or from a local one.
  const std::string law = Math("<apply><times/><ci>k</ci><ci>s</ci></apply>");
  const std::string k = "<listOfParameters><parameter id='k' value='1' constant='true'/>"
                        "</listOfParameters>";
  // A reference with an id is named by it; one without is described by its species and reaction.
  // In the local parameter case the model's own k has the value 1, but the local k hides it inside
  // the law, so the missing local value must still be reported and not filled in from outside.
  const std::vector<ModelCase> cases = {
      {"<listOfCompartments><compartment id='c' spatialDimensions='3' constant='true'/>"
       "</listOfCompartments>",
       "the compartment c has no size"},
      {"<listOfParameters><parameter id='p' constant='true'/></listOfParameters>",
       "the parameter p has no value"},
      // A rate rule needs an initial value.
      {"<listOfParameters><parameter id='p' constant='false'/></listOfParameters>"
       "<listOfRules><rateRule variable='p'>" + Math("<cn>1</cn>") + "</rateRule></listOfRules>",
       "the parameter p has no value"},
      {SpeciesIn("") + k + Reaction("stoichiometry='1'", law),
       "the species s has no initial amount or concentration"},
      {SpeciesIn("initialAmount='1'") + k + Reaction("", law),
       "the species reference to s in the reaction r has no stoichiometry"},
      {SpeciesIn("initialAmount='1'") + k + Reaction("id='sr'", law),
       "the species reference sr has no stoichiometry"},
      {SpeciesIn("initialAmount='1'") + k +
           Reaction("stoichiometry='1'", law + "<listOfLocalParameters><localParameter id='k'/>"
                                               "</listOfLocalParameters>"),
       "the local parameter k of the reaction r has no value"},
      // A value needed for another value at time 0.
      {"<listOfParameters><parameter id='p' constant='true'/><parameter id='q' "
       "constant='true'/></listOfParameters><listOfInitialAssignments><initialAssignment "
       "symbol='q'>" + Math("<apply><plus/><ci>p</ci><cn>1</cn></apply>") +
           "</initialAssignment></listOfInitialAssignments>",
       "the parameter p has no value"},
  };
  ExpectOutcomes(cases);
}

TEST(Sbml, ValuesThatRulesAndInitialAssignmentsGiveAreNotMissing) {
  // p by an initial assignment, q by an assignment rule, s by an initial assignment, the
  // stoichiometry sr by an initial assignment, and an unused local parameter without value.
  const std::string model =
      SpeciesIn("") +
      "<listOfParameters><parameter id='p' constant='true'/><parameter id='q' "
      "constant='false'/></listOfParameters><listOfInitialAssignments><initialAssignment "
      "symbol='p'>" + Math("<cn>3</cn>") + "</initialAssignment><initialAssignment symbol='s'>" +
      Math("<cn>2</cn>") + "</initialAssignment><initialAssignment symbol='sr'>" +
      Math("<cn>4</cn>") + "</initialAssignment></listOfInitialAssignments><listOfRules>"
      "<assignmentRule variable='q'>" + Math("<apply><times/><cn>2</cn><ci>p</ci></apply>") +
      "</assignmentRule></listOfRules>" +
      Reaction("id='sr'", Math("<ci>q</ci>") + "<listOfLocalParameters><localParameter "
                                               "id='unused'/></listOfLocalParameters>");
  Result r = RunOnModel(model);
  EXPECT_EQ(r.status, 0) << r.err;
  // The initial value 2 of s comes from its assignment. Its rate is minus sr times r, divided by
  // the size of c because s is a concentration. sr is 4 and prints as a constant, yet the formula
  // refers to it by name. The local parameter without a value is accepted because the law does not
  // read it.
  EXPECT_EQ(r.out,
            "o sbml:s 2 (divide (minus (times %sbml:sr %sbml:r)) %sbml:c)\n"
            "a sbml:q (times 2 %sbml:p)\n"
            "a sbml:r %sbml:q\n"
            "c sbml:c 1\n"
            "c sbml:p 3\n"
            "c sbml:sr 4\n");
}

TEST(Sbml, NumbersPrintExactlyAndInfinitiesAsTheFiltersWriteThem) {
  const std::string model =
      "<listOfParameters>"
      "<parameter id='k' value='15.15426224' constant='true'/>"
      "<parameter id='n' value='6.02214076e23' constant='true'/>"
      "<parameter id='big' value='INF' constant='true'/>"
      "<parameter id='small' value='-INF' constant='true'/>"
      "<parameter id='third' constant='true'/>"
      "<parameter id='f' constant='true'/>"
      "<parameter id='x' value='1' constant='false'/>"
      "</listOfParameters><listOfInitialAssignments>"
      "<initialAssignment symbol='third'>" +
      Math("<apply><divide/><cn>1</cn><cn>3</cn></apply>") +
      "</initialAssignment><initialAssignment symbol='f'>" +
      Math("<apply><factorial/><cn type='integer'>5</cn></apply>") +
      "</initialAssignment></listOfInitialAssignments><listOfRules><rateRule variable='x'>" +
      Math("<apply><plus/><cn>0.123456789</cn><infinity/><apply><minus/><infinity/></apply>"
           "<apply><factorial/><apply><plus/><cn>2</cn><cn>2</cn></apply></apply></apply>") +
      "</rateRule></listOfRules>";
  // Infinity prints as 1e+999, which is too large for a double and so reads back as infinity. The
  // parameter prints -1e+999, while the formula keeps its own minus: (minus 1e+999). One third
  // prints with 16 digits, enough to read back as the same double. The sum of four operands nests
  // to the left, and (2 + 2)! is already 24 in it.
  Result r = RunOnModel(model);
  EXPECT_EQ(r.status, 0) << r.err;
  // The factorial of a fixed operand is its value.
  EXPECT_EQ(r.out,
            "o sbml:x 1 (plus (plus (plus 0.123456789 1e+999) (minus 1e+999)) 24)\n"
            "c sbml:k 15.15426224\n"
            "c sbml:n 6.02214076e+23\n"
            "c sbml:big 1e+999\n"
            "c sbml:small -1e+999\n"
            "c sbml:third 0.3333333333333333\n"
            "c sbml:f 120\n");
}

// Entities declared inside the document are expanded in text and attributes; nothing outside
// it is read.
TEST(Sbml, ExpandsTheDocumentsOwnEntitiesOnly) {
  // The spaces around the names inside ci must not reach the output, and the variants below have
  // to print the same text as this model.
  const std::string model =
      "<listOfParameters><parameter id='k' value='2.5' constant='true'/>"
      "<parameter id='x' value='1' constant='false'/></listOfParameters>"
      "<listOfRules><rateRule variable='x'>" +
      Math("<apply><times/><ci> k </ci><ci> x </ci></apply>") + "</rateRule></listOfRules>";
  Result plain = RunOnModel(model);
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The other runs are compared with this output. If it were empty, runs that print nothing would
  // pass too.
  ASSERT_NE(plain.out, "");

  // A DOCTYPE has to stand after the XML declaration and before the root element, which is right
  // after the first newline of Document.
  auto with_doctype = [](const std::string& doctype, const std::string& model) {
    std::string document = Document(model);
    return document.insert(document.find('\n') + 1, doctype + "\n");
  };
  // The same model with k and 2.5 given through entities, both in attribute values and in the text
  // of a ci element.
  const std::string entities =
      "<listOfParameters><parameter id='&k;' value='&v;' constant='true'/>"
      "<parameter id='x' value='1' constant='false'/></listOfParameters>"
      "<listOfRules><rateRule variable='x'>" +
      Math("<apply><times/><ci>&k;</ci><ci> x </ci></apply>") + "</rateRule></listOfRules>";
  Sandbox box;
  // Holds the very name the entity stands for. If the file were read, the model would be complete
  // and would print the normal text, so only the refusal shows that it was not.
  box.Write("secret.txt", "k");
  box.Write("inner.xml",
            with_doctype("<!DOCTYPE sbml [<!ENTITY k \"k\"><!ENTITY v \"2.5\">]>", entities));
  // XML forbids a reference to an external entity in an attribute value. The id is therefore
  // written out as k, which leaves the reference inside ci as the one thing to be refused.
  box.Write("outer.xml", with_doctype("<!DOCTYPE sbml [<!ENTITY v \"2.5\"><!ENTITY k SYSTEM \"" +
                                          box.Path("secret.txt") + "\">]>",
                                      std::regex_replace(entities, std::regex("id='&k;'"),
                                                         "id='k'")));
  box.Write("none.xml", with_doctype("<!DOCTYPE sbml []>", model));

  for (const char* name : {"inner.xml", "none.xml"}) {
    // Every run writes a database called "model", so each gets its own sandbox, while box just
    // holds the documents.
    Sandbox run;
    Result r = RunOn(run, box.Path(name));
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, plain.out) << name;
  }
  Sandbox run;
  Result r = RunOn(run, box.Path("outer.xml"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "could not create ODE model: " + box.Path("outer.xml") + ": external entity not loaded\n");
}

TEST(Sbml, RefusesModelsThatNeedAPackage) {
  // Declares the namespace prefix and the package's required attribute. The result begins with a
  // space, so several packages can be joined and passed to Document together.
  auto package = [](const std::string& name, const std::string& version, bool required) {
    return " xmlns:" + name + "='http://www.sbml.org/sbml/level3/version1/" + name +
           "/version" + version + "' " + name + ":required='" + (required ? "true" : "false") +
           "'";
  };
  // The required flag alone does not decide. layout is refused when required and accepted when
  // not, but fbc and the unknown foo are refused even when not required. So a package passes only
  // if it is both known to leave the mathematics alone and marked as not required.
  struct Case {
    std::string packages;
    std::string message;  // empty: accepted
  } cases[] = {
      {package("comp", "1", true), "not yet support package: comp"},
      // comp must be required; libSBML's error comes after the package's refusal.
      {package("comp", "1", false), "not yet support package: comp"},
      // Flux bounds and objectives change what the model means, required or not.
      {package("fbc", "2", false), "not yet support package: fbc"},
      {package("qual", "1", true), "not yet support package: qual"},
      // A package libSBML does not know goes by its prefix.
      {package("foo", "1", true), "not yet support package: foo"},
      {package("foo", "1", false), "not yet support package: foo"},
      {package("layout", "1", true), "not yet support package: layout"},
      // Diagrams and groupings leave the mathematics alone.
      {package("layout", "1", false) + package("render", "1", false) +
           package("groups", "1", false),
       ""},
      // Namespaces of annotations are no packages.
      {" xmlns:x='http://example.org/annotation'", ""},
  };
  for (const Case& c : cases) {
    Result r = RunOnModel(kParameters, c.packages);
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 1) << c.packages;
    EXPECT_EQ(r.err, c.message.empty() ? "" : c.message + "\n") << c.packages;
    // The model is just kParameters, so an accepted package must leave exactly its two constants
    // in the output.
    EXPECT_EQ(r.out, c.message.empty() ? "c sbml:p 1\nc sbml:q 2\n" : "") << c.packages;
  }
  // A model whose parameter p2 the comp package replaces by one of value 8.
  Sandbox box;
  box.CopyFixture("sbml/comp.xml", "comp.xml");
  Result r = RunOn(box, box.Path("comp.xml"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "not yet support package: comp\n");
  // Printing the model without its package would give p2 a wrong value, so nothing may be printed
  // at all.
  EXPECT_EQ(r.out, "");
}

TEST(Sbml, RefusesDocumentsNestedBeyondTheChainsBound) {
  // libSBML reads MathML and annotations recursively; a few thousand levels exhaust its
  // stack. 1000 levels of MathML are what the loader reads too.
  auto nested = [](int levels) {
    std::string math;
    // The loops start at 1 because the cn element is the innermost level: nested(1000) is 999
    // apply elements around one cn. The math element around them is not counted.
    for (int i = 1; i < levels; ++i) math += "<apply><minus/>";
    math += "<cn>1</cn>";
    for (int i = 1; i < levels; ++i) math += "</apply>";
    return std::string(kParameters) + "<listOfRules><assignmentRule variable='p'>" +
           Math(math) + "</assignmentRule></listOfRules>";
  };
  auto annotated = [](int levels) {
    std::string annotation = "<annotation>";
    // Unlike nested, this adds as many elements as it is given; sbml, model and annotation
    // surround them. annotated(990) thus reaches a depth of 993, just under the bound.
    for (int i = 0; i < levels; ++i) annotation += "<a xmlns='urn:a'>";
    for (int i = 0; i < levels; ++i) annotation += "</a>";
    return annotation + "</annotation>" + kParameters;
  };
  // The two bounds are counted apart. In nested(1000) the innermost element is 1005 deep from the
  // document's root (sbml, model, listOfRules, assignmentRule, math and 1000 levels), yet it is
  // accepted. A single count over the whole document would refuse it. The pair 1000 and 1001 fixes
  // the exact edge, and the much deeper cases must end in a message too, not in an exhausted
  // stack.
  const std::vector<ModelCase> cases = {
      {nested(1000), ""},
      {nested(1001), "MathML nested deeper than 1000 levels"},
      {nested(5300), "MathML nested deeper than 1000 levels"},
      {annotated(990), ""},
      {annotated(100000), "XML nested deeper than 1000 levels"},
  };
  ExpectOutcomes(cases);
}

TEST(Sbml, UnreadableModels) {
  Sandbox box;
  // Ends in the middle of the model tag, so the error is one of XML and not of SBML.
  box.Write("broken.xml", "<?xml version='1.0'?><sbml level='3' version='1'><model");
  box.Write("empty.xml", "");
  box.Write("no-id.xml",
            Document("<listOfParameters><parameter value='1' constant='true'/>"
                     "</listOfParameters>"));
  box.Write("level.xml",
            "<?xml version='1.0' encoding='UTF-8'?>\n<sbml xmlns='http://www.sbml.org/sbml/"
            "level9/version1/core' level='9' version='1'><model id='m'/></sbml>\n");
  box.Write("no-model.xml",
            "<?xml version='1.0' encoding='UTF-8'?>\n<sbml xmlns='http://www.sbml.org/sbml/"
            "level3/version2/core' level='3' version='2'/>\n");
  // A directory exists as a path but cannot be read as a document; it must be reported like a
  // missing file.
  ASSERT_EQ(box.Run("mkdir", {"folder.xml"}).status, 0);
  struct Case {
    const char* name;
    std::string start;  // what follows "could not create ODE model: " and the path
    std::string end;    // the end of the line
  } cases[] = {
      {"missing.xml", ": line 1: File unreadable.", ""},
      {"folder.xml", ": line 1: File unreadable.", ""},
      {"broken.xml", ": line 1: XML content is not well-formed.", ""},
      {"empty.xml", ": line 1: XML content is not well-formed.", ""},
      {"no-id.xml", ": line 2: A Parameter object must have the required attributes",
       "The required attribute 'id' is missing."},
      {"level.xml", ": line 2: The level and version specified for the document must be", ""},
      {"no-model.xml", ": the document holds no model", ""},
  };
  for (const Case& c : cases) {
    // Separate from box, so that each case starts without a database from the one before.
    Sandbox run;
    Result r = RunOn(run, box.Path(c.name));
    EXPECT_EQ(r.status, 1) << c.name;
    std::string start = "could not create ODE model: " + box.Path(c.name) + c.start;
    // substr copes with a message shorter than the expected start, so a wrong message fails here
    // with both texts shown.
    EXPECT_EQ(r.err.substr(0, start.size()), start) << c.name;
    // Where no ending is given, this checks just the final newline.
    std::string end = c.end + "\n";
    // Must stop the test: with a shorter message the unsigned subtraction in the next check would
    // wrap around, and substr would throw.
    ASSERT_GE(r.err.size(), end.size());
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err;
    // The first newline is also the last character, so a library message of several lines has to
    // be reduced to one.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    EXPECT_EQ(r.out, "");
  }
  // A database that names no model file.
  Result r = box.Run("ostrel-sbml", {"no-such-database"});
  EXPECT_EQ(r.status, 1);
  // rfind from position 0 tests for a prefix; the reason that follows it is left open. The failure
  // comes before any model is read, hence the different wording from the cases above.
  EXPECT_EQ(r.err.rfind("failed to open database: ", 0), 0u) << r.err;
}

TEST(Sbml, OutputThatCannotBeWrittenIsReported) {
  Sandbox box;
  box.CopyFixture("sbml/values.xml", "values.xml");
  // The database is made here and not through RunOn, because the command needs a shell for its
  // redirection.
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), box.Path("values.xml").c_str()), 1);
  // Text this short can sit in the output buffer until the program ends, so a check after each
  // write may not see the failure; the final flush has to be checked as well. Otherwise a caller
  // would take an empty or cut file for a whole one.
  Result r = box.Run("sh", {"-c", "ostrel-sbml model > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "could not write the ODE-model text\n");
}

TEST(Sbml, CommandLine) {
  Sandbox box;
  // The same text is expected in every case, on standard error even when help was asked for.
  // Standard output stays empty, so usage text cannot be mistaken for model text by a program
  // reading it.
  const std::string usage =
      "usage: ostrel-sbml PATH\noptions:\n"
      "  --input arg           Input file name\n"
      "  -h [ --help ]         Show this message\n";
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Help succeeds only along with a path: "-h" alone has status 1 like a call without arguments,
  // while "-h model" has status 0 and still prints no model. A second path and an unknown option
  // are both refused.
  const Case cases[] = {
      {{}, 1}, {{"-h"}, 1}, {{"-h", "model"}, 0}, {{"--help", "model"}, 0},
      {{"a", "b"}, 1}, {{"--bogus", "model"}, 1},
  };
  for (const Case& c : cases) {
    Result r = box.Run("ostrel-sbml", c.args);
    // The first argument labels a failure; the case without arguments has none to index.
    EXPECT_EQ(r.status, c.status) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
