// The SED-ML reader on small documents: a table of documents that must fail (with the
// result each gives), then the trees that documents read into: attributes of every kind,
// foreign attributes and their namespaces, notes, math, and what stays after a failure.
#include <gtest/gtest.h>
#include <locale.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sedio_support.h"

namespace {

using sedio_test::kSedmlNs;
using sedio_test::Loaded;
using sedio_test::ReadText;
using sedio_test::Sedml;
using testing_support::Sandbox;

// These two strings are used by the helpers below, which run while kCutNotes, kCutMath and the
// table of failures are being initialized. Within one source file that happens from top to bottom,
// so they have to stay above those definitions.
const std::string kMathNs = "http://www.w3.org/1998/Math/MathML";
const std::string kXhtmlNs = "http://www.w3.org/1999/xhtml";

// The content is spliced in as it is, so unprefixed elements in it fall into the MathML namespace.
std::string Math(const std::string& content) {
  return "<math xmlns=\"" + kMathNs + "\">" + content + "</math>";
}

// There is no xmlns here, so the element takes the default namespace around it, which is the
// SED-ML one inside Sedml().
std::string Notes(const std::string& content) {
  return "<notes>" + content + "</notes>";
}

// The text is not escaped, so a caller can put child elements or entity references into the
// paragraph.
std::string P(const std::string& text) { return "<p xmlns=\"" + kXhtmlNs + "\">" + text + "</p>"; }

// The reader rejects a data generator without math, so a document meant to succeed has to pass
// Math() in the content.
std::string DataGenerator(const std::string& content) {
  return "<listOfDataGenerators><dataGenerator id=\"d\">" + content +
         "</dataGenerator></listOfDataGenerators>";
}

std::string Model(const std::string& changes) {
  return "<listOfModels><model id=\"m\"><listOfChanges>" + changes +
         "</listOfChanges></model></listOfModels>";
}

std::string Plot(const std::string& content) {
  return "<listOfOutputs><plot2D id=\"p\">" + content + "</plot2D></listOfOutputs>";
}

struct FailCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string text;  // the whole file
  int result;
};

// Prints the short name instead of the whole document; the test itself adds the text when the
// result is wrong.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ReaderFails : public testing::TestWithParam<FailCase> {};

TEST_P(ReaderFails, WithItsResult) {
  Loaded read = ReadText(GetParam().text);
  EXPECT_EQ(read.result, GetParam().result) << GetParam().text;
}

// An XML declaration is allowed only at the very start of a document, so it goes in front of the
// finished text.
const std::string kHead = "<?xml version=\"1.0\"?>";
// A document cut off after its first count bytes.
std::string Cut(const std::string& text, const std::string& before) {
  // The cut falls just before the first occurrence of the marker: Cut(kCutNotes, "c</p>") ends in
  // "ab". A marker that does not occur makes find return npos, and the text then stays whole.
  return text.substr(0, text.find(before));
}
// Two paragraphs, so that a cut before the second leaves notes open with one finished paragraph
// and no paragraph open.
const std::string kCutNotes = Sedml(Notes(P("abc") + P("def")));
// The marker chooses the depth of the cut: "<ci>" stops inside apply, "</ci>" inside the token
// after its x, and "<dataGenerator" before any math has begun, where the result is -1 and not -3.
const std::string kCutMath = Sedml(DataGenerator(Math("<apply><plus/><ci>x</ci></apply>")));

// Several faults appear twice, once with a start and an end tag around nothing and once as a
// self-closing tag. A streaming XML reader can report the second form without an end event, so a
// check made only at the end tag would miss it. Keep both rows when changing how an element is
// finished.
INSTANTIATE_TEST_SUITE_P(
    Documents, ReaderFails,
    testing::Values(
        // Elements without a row, and those no open element can take.
        FailCase{"Plot3D", Sedml("<listOfOutputs><plot3D id=\"p\"/></listOfOutputs>"), -1},
        FailCase{"Report", Sedml("<listOfOutputs><report id=\"r\"/></listOfOutputs>"), -1},
        FailCase{"ChangeXml", Sedml(Model("<changeXML target=\"t\"/>")), -1},
        FailCase{"AddXml", Sedml(Model("<addXML target=\"t\"/>")), -1},
        FailCase{"RemoveXml", Sedml(Model("<removeXML target=\"t\"/>")), -1},
        FailCase{"Surface", Sedml(Plot("<listOfSurfaces><surface id=\"s\"/></listOfSurfaces>")),
                 -1},
        FailCase{"DataSet", Sedml(Plot("<listOfDataSets><dataSet id=\"s\"/></listOfDataSets>")),
                 -1},
        FailCase{"UnknownElement", Sedml("<listOfModels><mode id=\"m\"/></listOfModels>"), -1},
        FailCase{"ModelWithoutSedml",
                 "<model xmlns=\"" + std::string(kSedmlNs) + "\" id=\"m\"/>", -1},
        FailCase{"AlgorithmOutsideSimulation",
                 Sedml("<listOfSimulations><algorithm kisaoID=\"k\"/></listOfSimulations>"), -1},
        FailCase{"SecondAlgorithm",
                 Sedml("<listOfSimulations><uniformTimeCourse id=\"s\"><algorithm kisaoID=\"a\"/>"
                       "<algorithm kisaoID=\"b\"/></uniformTimeCourse></listOfSimulations>"),
                 -1},
        FailCase{"AlgorithmAfterEmptyTimeCourse",
                 Sedml("<listOfSimulations><uniformTimeCourse id=\"s\"/><algorithm kisaoID=\"a\"/>"
                       "</listOfSimulations>"),
                 -1},
        FailCase{"ChangeOutsideModel",
                 Sedml("<listOfModels><changeAttribute target=\"t\"/></listOfModels>"), -1},
        FailCase{"VariableInChangeAttribute",
                 Sedml(Model("<changeAttribute target=\"t\"><listOfVariables><variable id=\"v\"/>"
                             "</listOfVariables></changeAttribute>")),
                 -1},
        FailCase{"ParameterOutsideAnyElement", Sedml("<parameter id=\"p\"/>"), -1},
        FailCase{"CurveOutsidePlot", Sedml("<listOfOutputs><curve id=\"c\"/></listOfOutputs>"),
                 -1},
        FailCase{"SecondSedml", Sedml(Sedml("")), -1},
        // Math that no element can take, or that is not one tree.
        FailCase{"DataGeneratorWithoutMath", Sedml(DataGenerator("")), -1},
        FailCase{"EmptyDataGeneratorTag",
                 Sedml("<listOfDataGenerators><dataGenerator id=\"d\"/></listOfDataGenerators>"),
                 -1},
        FailCase{"SecondDataGeneratorWithoutMath",
                 Sedml("<listOfDataGenerators><dataGenerator id=\"a\">" + Math("<ci>x</ci>") +
                       "</dataGenerator><dataGenerator id=\"b\"/></listOfDataGenerators>"),
                 -1},
        FailCase{"MathBeforeTheDataGeneratorIsNotAdopted",
                 Sedml("<annotation>" + Math("<ci>x</ci>") + "</annotation>" + DataGenerator("")),
                 -1},
        FailCase{"ComputeChangeWithoutMath",
                 Sedml(Model("<computeChange target=\"t\"></computeChange>")), -1},
        FailCase{"EmptyComputeChangeTag", Sedml(Model("<computeChange target=\"t\"/>")), -1},
        FailCase{"EmptyMath", Sedml(DataGenerator("<math xmlns=\"" + kMathNs + "\"/>")), -1},
        FailCase{"MathWithoutElement", Sedml(DataGenerator(Math(" "))), -1},
        FailCase{"MathWithTwoTrees", Sedml(DataGenerator(Math("<ci>x</ci><ci>y</ci>"))), -1},
        FailCase{"UnknownMathElement", Sedml(DataGenerator(Math("<matrix/>"))), -1},
        FailCase{"TokenWithoutText", Sedml(DataGenerator(Math("<ci></ci>"))), -1},
        FailCase{"EmptyTokenTag", Sedml(DataGenerator(Math("<cn/>"))), -1},
        FailCase{"TokenHoldingAnElement", Sedml(DataGenerator(Math("<ci>x<pi/></ci>"))), -1},
        FailCase{"ForeignElementInMath",
                 Sedml(DataGenerator(Math("<x:ci xmlns:x=\"urn:x\">x</x:ci>"))), -1},
        FailCase{"MathmlEndOutsideMath",
                 Sedml("<annotation><m:ci xmlns:m=\"" + kMathNs + "\">x</m:ci></annotation>"), -1},
        // Notes: paragraphs with text only.
        FailCase{"ParagraphHoldingAnElement", Sedml(Notes(P("a <b>bold</b> word"))), -1},
        FailCase{"ParagraphHoldingAParagraph", Sedml(Notes(P("a" + P("b")))), -1},
        FailCase{"EmptyParagraph", Sedml(Notes(P(""))), -1},
        FailCase{"EmptyParagraphTag", Sedml(Notes("<p xmlns=\"" + kXhtmlNs + "\"/>")), -1},
        FailCase{"DivInNotes", Sedml(Notes("<div xmlns=\"" + kXhtmlNs + "\">x</div>")), -1},
        FailCase{"ParagraphWithoutNamespace", Sedml(Notes("<p>x</p>")), -1},
        FailCase{"SedmlElementInNotes", Sedml(Notes("<listOfModels/>")), -1},
        FailCase{"NotesBeforeAnyElement",
                 "<x xmlns=\"urn:x\"><notes xmlns=\"" + std::string(kSedmlNs) + "\">" + P("a") +
                     "</notes></x>",
                 -1},
        // Cut and malformed files: a cut inside notes or math is the XML reader failing there.
        FailCase{"CutInsideNotes", Cut(kCutNotes, "<p xmlns=\"" + kXhtmlNs + "\">def"), -3},
        FailCase{"CutInsideParagraph", Cut(kCutNotes, "c</p>"), -3},
        FailCase{"CutInsideMath", Cut(kCutMath, "<ci>"), -3},
        FailCase{"CutInsideToken", Cut(kCutMath, "</ci>"), -3},
        FailCase{"CutElsewhere", Cut(kCutMath, "<dataGenerator"), -1},
        FailCase{"NotWellFormed", Sedml("<listOfModels>"), -1},
        FailCase{"Empty", "", -1}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// The self-closing root and the root with an end tag must give the same tree.
TEST(Reader, EmptyRootGivesLevelVersionAndEmptyLists) {
  const std::string empty_tag = "<sedML xmlns=\"http://sed-ml.org/\" level=\"1\" version=\"1\"/>";
  for (const std::string& text : {empty_tag, Sedml("")}) {
    Loaded read = ReadText(kHead + text);
    ASSERT_EQ(read.result, 0);
    ASSERT_NE(read.sedml(), nullptr);
    EXPECT_EQ(read.sedml()->level, 1);
    EXPECT_EQ(read.sedml()->version, 1);
    EXPECT_STREQ(read.sedml()->xmlns, kSedmlNs);
    // One sum stands for five checks: with no count below zero, it is zero only if each list is
    // empty.
    EXPECT_EQ(read.sedml()->num_models + read.sedml()->num_simulations + read.sedml()->num_tasks +
                  read.sedml()->num_datagenerators + read.sedml()->num_outputs,
              0);
    EXPECT_EQ(read.document->num_xml_namespaces, 0);
  }
}

// A root in another namespace is no error, so a result of 0 does not promise a tree. Callers have
// to test sedml() for null as well. The model inside must not turn up either.
TEST(Reader, RootsInOtherNamespacesLeaveTheDocumentEmpty) {
  for (const char* ns : {"http://sed-ml.org/sed-ml/level1/version2", "urn:other"}) {
    Loaded read = ReadText("<sedML xmlns=\"" + std::string(ns) +
                           "\" level=\"1\" version=\"2\"><listOfModels><model id=\"m\"/>"
                           "</listOfModels></sedML>");
    EXPECT_EQ(read.result, 0) << ns;
    EXPECT_EQ(read.sedml(), nullptr) << ns;
  }
}

// The metaid values all differ, so one that lands on the wrong element shows. Simulations come
// before models in the text, which also shows that the lists need no fixed order.
TEST(Reader, EveryAttributeReachesItsField) {
  Loaded read = ReadText(Sedml(
      "<listOfSimulations><uniformTimeCourse metaid=\"u\" id=\"s\" name=\"S\" initialTime=\"1\" "
      "outputStartTime=\"2\" outputEndTime=\"3.5\" numberOfPoints=\"4\">"
      "<algorithm metaid=\"a\" kisaoID=\"KISAO:0000019\"/></uniformTimeCourse>"
      "</listOfSimulations>"
      "<listOfModels><model metaid=\"mm\" id=\"m\" name=\"M\" language=\"l\" source=\"s.xml\">"
      "<listOfChanges><changeAttribute metaid=\"c\" target=\"t\" newValue=\"0.28\"/>"
      "<computeChange metaid=\"cc\" target=\"t2\"><listOfVariables><variable id=\"cv\"/>"
      "</listOfVariables><listOfParameters><parameter id=\"cp\" value=\"2\"/></listOfParameters>" +
      Math("<ci>cv</ci>") +
      "</computeChange></listOfChanges></model></listOfModels>"
      "<listOfTasks><task metaid=\"tt\" id=\"t\" name=\"T\" modelReference=\"m\" "
      "simulationReference=\"s\"/></listOfTasks>"
      "<listOfDataGenerators><dataGenerator metaid=\"dd\" id=\"d\" name=\"D\"><listOfVariables>"
      "<variable metaid=\"vv\" id=\"v\" name=\"V\" target=\"x\" symbol=\"y\" taskReference=\"t\" "
      "modelReference=\"m\"/></listOfVariables><listOfParameters><parameter metaid=\"pp\" "
      "id=\"p\" name=\"P\" value=\"-1.5e2\"/></listOfParameters>" +
      Math("<ci>v</ci>") +
      "</dataGenerator></listOfDataGenerators>"
      "<listOfOutputs><plot2D metaid=\"o\" id=\"o1\" name=\"O\"><listOfCurves><curve "
      "metaid=\"cu\" id=\"c\" name=\"C\" logX=\"true\" logY=\"false\" xDataReference=\"d\" "
      "yDataReference=\"d\"/></listOfCurves></plot2D></listOfOutputs>"));
  ASSERT_EQ(read.result, 0);
  sedml_sedml* s = read.sedml();
  ASSERT_EQ(s->num_simulations, 1);
  // The list holds pointers to the common simulation type; simulation_type says which larger
  // struct the pointer really leads to.
  auto* u = reinterpret_cast<sedml_uniformtimecourse*>(s->simulations[0]);
  EXPECT_EQ(u->simulation_type, SEDML_UNIFORM_TIME_COURSE);
  EXPECT_STREQ(u->metaid, "u");
  EXPECT_STREQ(u->id, "s");
  EXPECT_STREQ(u->name, "S");
  EXPECT_EQ(u->initialTime, 1.0);
  EXPECT_EQ(u->outputStartTime, 2.0);
  // The numbers chosen here are exact in binary, so comparing doubles with EXPECT_EQ is sound.
  EXPECT_EQ(u->outputEndTime, 3.5);
  EXPECT_EQ(u->numberOfPoints, 4);
  ASSERT_NE(u->algorithm, nullptr);
  EXPECT_STREQ(u->algorithm->metaid, "a");
  EXPECT_STREQ(u->algorithm->kisaoID, "KISAO:0000019");

  ASSERT_EQ(s->num_models, 1);
  sedml_model* m = s->models[0];
  EXPECT_STREQ(m->metaid, "mm");
  EXPECT_STREQ(m->id, "m");
  EXPECT_STREQ(m->name, "M");
  EXPECT_STREQ(m->language, "l");
  EXPECT_STREQ(m->source, "s.xml");
  ASSERT_EQ(m->num_changes, 2);
  // Both kinds of change share one list in document order, so the tag has to be checked before
  // each cast.
  ASSERT_EQ(m->changes[0]->change_type, SEDML_CHANGE_ATTRIBUTE);
  auto* ca = reinterpret_cast<sedml_changeattribute*>(m->changes[0]);
  EXPECT_STREQ(ca->metaid, "c");
  EXPECT_STREQ(ca->target, "t");
  EXPECT_STREQ(ca->newValue, "0.28");
  ASSERT_EQ(m->changes[1]->change_type, SEDML_COMPUTE_CHANGE);
  auto* cc = reinterpret_cast<sedml_computechange*>(m->changes[1]);
  EXPECT_STREQ(cc->metaid, "cc");
  EXPECT_STREQ(cc->target, "t2");
  ASSERT_EQ(cc->num_variables, 1);
  EXPECT_STREQ(cc->variables[0]->id, "cv");
  ASSERT_EQ(cc->num_parameters, 1);
  EXPECT_EQ(cc->parameters[0]->value, 2.0);
  ASSERT_NE(cc->math, nullptr);
  EXPECT_EQ(cc->math->type, SEDML_MATHML_CI);

  ASSERT_EQ(s->num_tasks, 1);
  sedml_task* t = s->tasks[0];
  EXPECT_STREQ(t->metaid, "tt");
  EXPECT_STREQ(t->id, "t");
  EXPECT_STREQ(t->name, "T");
  EXPECT_STREQ(t->modelReference, "m");
  EXPECT_STREQ(t->simulationReference, "s");

  ASSERT_EQ(s->num_datagenerators, 1);
  sedml_datagenerator* d = s->datagenerators[0];
  EXPECT_STREQ(d->metaid, "dd");
  EXPECT_STREQ(d->id, "d");
  EXPECT_STREQ(d->name, "D");
  ASSERT_EQ(d->num_variables, 1);
  sedml_variable* v = d->variables[0];
  EXPECT_STREQ(v->metaid, "vv");
  EXPECT_STREQ(v->id, "v");
  EXPECT_STREQ(v->name, "V");
  EXPECT_STREQ(v->target, "x");
  EXPECT_STREQ(v->symbol, "y");
  EXPECT_STREQ(v->taskReference, "t");
  EXPECT_STREQ(v->modelReference, "m");
  ASSERT_EQ(d->num_parameters, 1);
  EXPECT_STREQ(d->parameters[0]->metaid, "pp");
  EXPECT_STREQ(d->parameters[0]->id, "p");
  EXPECT_STREQ(d->parameters[0]->name, "P");
  // The text is "-1.5e2": sign, fraction and exponent all count, giving -1.5 times 100.
  EXPECT_EQ(d->parameters[0]->value, -150.0);
  ASSERT_NE(d->math, nullptr);

  ASSERT_EQ(s->num_outputs, 1);
  ASSERT_EQ(s->outputs[0]->output_type, SEDML_PLOT2D);
  auto* plot = reinterpret_cast<sedml_plot2d*>(s->outputs[0]);
  EXPECT_STREQ(plot->metaid, "o");
  EXPECT_STREQ(plot->id, "o1");
  EXPECT_STREQ(plot->name, "O");
  ASSERT_EQ(plot->num_curves, 1);
  sedml_curve* c = plot->curves[0];
  EXPECT_STREQ(c->metaid, "cu");
  EXPECT_STREQ(c->id, "c");
  EXPECT_STREQ(c->name, "C");
  EXPECT_EQ(c->logX, 1);
  EXPECT_EQ(c->logY, 0);
  EXPECT_STREQ(c->xDataReference, "d");
  EXPECT_STREQ(c->yDataReference, "d");
  // Every attribute in this document is a known one without a prefix, so no namespace record may
  // be made.
  EXPECT_EQ(read.document->num_xml_namespaces, 0);
  // An attribute that finds no field is kept in the element's xml_attributes. Zero there shows
  // that known attributes are not stored a second time. The casts rely on each of these structs
  // beginning with the members of sedml_sedbase.
  for (sedml_sedbase* head : {reinterpret_cast<sedml_sedbase*>(s), (sedml_sedbase*)m,
                              (sedml_sedbase*)u, (sedml_sedbase*)t, (sedml_sedbase*)c})
    EXPECT_EQ(head->num_xml_attributes, 0);
}

// One uniformTimeCourse per row, each with the row's texts.
struct NumberCase {
  // Goes into both attributes of one element, and unescaped, so a row must not contain a double
  // quote, an ampersand or a less-than sign.
  const char* text;
  // Reads an optional sign and digits, then stops: "1.5e3x" gives 1 because the point ends the
  // integer, while the same text as a double gives 1500.
  int number_of_points;  // the text as numberOfPoints
  double end_time;       // the text as outputEndTime
};

// Text with no number at its start gives 0 and the read still succeeds. An exponent counts only if
// digits follow, so "1e+" is 1. Unlike with strtod, "inf", "nan" and "0x10" are not special: the
// first two give 0, and the last stops after its leading 0. Integers out of range are clamped, so
// 2147483648, one above INT_MAX, gives INT_MAX, while the double keeps the full value.
const NumberCase kNumbers[] = {
    {"100", 100, 100.0},
    {"12abc", 12, 12.0},
    {"abc", 0, 0.0},
    {"", 0, 0.0},
    {"  \t+7", 7, 7.0},
    {"-3", -3, -3.0},
    {"1.5e3x", 1, 1500.0},
    {"-2.5E-1", -2, -0.25},
    {".5", 0, 0.5},
    {"5.", 5, 5.0},
    {"1e", 1, 1.0},
    {"1e+", 1, 1.0},
    {"inf", 0, 0.0},
    {"nan", 0, 0.0},
    {"0x10", 0, 0.0},
    {"1,5", 1, 1.0},
    {"99999999999", INT_MAX, 99999999999.0},
    {"-99999999999", INT_MIN, -99999999999.0},
    {"2147483648", INT_MAX, 2147483648.0},
    {"-2147483648", INT_MIN, -2147483648.0},
};

// Writes one element per row in table order, so that simulation i can be checked against row i.
std::string NumberDocument() {
  std::string body = "<listOfSimulations>";
  for (const NumberCase& c : kNumbers)
    body += std::string("<uniformTimeCourse numberOfPoints=\"") + c.text + "\" outputEndTime=\"" +
            c.text + "\"/>";
  return Sedml(body + "</listOfSimulations>");
}

// Shared by the plain test and the locale test, so both demand exactly the same values.
void ExpectNumbers(const Loaded& read) {
  ASSERT_EQ(read.result, 0);
  ASSERT_EQ(read.sedml()->num_simulations, static_cast<int>(std::size(kNumbers)));
  // The size check above has to pass first, since this loop indexes the list by the rows of the
  // table.
  for (size_t i = 0; i < std::size(kNumbers); ++i) {
    auto* u = reinterpret_cast<sedml_uniformtimecourse*>(read.sedml()->simulations[i]);
    EXPECT_EQ(u->numberOfPoints, kNumbers[i].number_of_points) << '"' << kNumbers[i].text << '"';
    EXPECT_EQ(u->outputEndTime, kNumbers[i].end_time) << '"' << kNumbers[i].text << '"';
  }
}

TEST(Reader, NumbersAreDecimalAndReadAsFarAsTheyGo) { ExpectNumbers(ReadText(NumberDocument())); }

// In a comma locale strtod would read "1,5" as 1.5 and stop "1.5e3x" at the point, so the table
// fails if the reader uses the caller's locale for numbers.
TEST(Reader, NumbersIgnoreTheCallersLocale) {
  Sandbox box;
  if (!sedio_test::UseCommaLocale(box)) GTEST_SKIP() << "no localedef to make a comma locale";
  // Proves that the comma locale is really in force; without it the test could pass while checking
  // nothing.
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
  ExpectNumbers(ReadText(NumberDocument()));
  EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);  // the caller's locale is back
  // The locale belongs to the whole process, so it is put back for the tests that run later.
  setlocale(LC_NUMERIC, "C");
}

// The match is exact: "TRUE", "1" and " true" with its leading blank all read as 0. None of them
// makes the read fail, so such a value cannot be told from "false" afterwards.
TEST(Reader, BooleansAreExactlyTrueOrFalse) {
  Loaded read = ReadText(Sedml(Plot(
      "<listOfCurves><curve logX=\"TRUE\" logY=\"true\"/><curve logX=\"1\" logY=\"false\"/>"
      "<curve logX=\"true\" logY=\" true\"/></listOfCurves>")));
  ASSERT_EQ(read.result, 0);
  auto* plot = reinterpret_cast<sedml_plot2d*>(read.sedml()->outputs[0]);
  ASSERT_EQ(plot->num_curves, 3);
  EXPECT_EQ(plot->curves[0]->logX, 0);
  EXPECT_EQ(plot->curves[0]->logY, 1);
  EXPECT_EQ(plot->curves[1]->logX, 0);
  EXPECT_EQ(plot->curves[1]->logY, 0);
  EXPECT_EQ(plot->curves[2]->logX, 1);
  EXPECT_EQ(plot->curves[2]->logY, 0);
}

// The prefix s is bound to the SED-ML namespace itself, so s:own is kept as an attribute but adds
// no namespace record. That leaves o and q, which makes two records.
TEST(Reader, ForeignAttributesKeepTheirNamespaceRecords) {
  Loaded read = ReadText(
      "<sedML xmlns=\"http://sed-ml.org/\" xmlns:o=\"urn:ostrel\" xmlns:s=\"http://sed-ml.org/\" "
      "xmlns:q=\"urn:q\" level=\"1\" version=\"1\">"
      "<listOfSimulations><uniformTimeCourse id=\"s1\" o:granularity=\"10\" extra=\"e\" "
      "s:own=\"1\"/><uniformTimeCourse id=\"s2\" q:x=\"1\" o:granularity=\"5\"/>"
      "</listOfSimulations>"
      "<listOfModels><model id=\"m\" o:name=\"named\" name=\"plain\" o:id=\"later\"/>"
      "</listOfModels></sedML>");
  ASSERT_EQ(read.result, 0);
  sedml_document* document = read.document.get();
  ASSERT_EQ(document->num_xml_namespaces, 2);  // one record per URI, in order of first use
  EXPECT_STREQ(document->xml_namespaces[0]->uri, "urn:ostrel");
  EXPECT_STREQ(document->xml_namespaces[0]->prefix, "o");
  EXPECT_STREQ(document->xml_namespaces[1]->uri, "urn:q");

  // The id went to its field and is not counted; granularity, extra and own remain.
  sedml_simulation* s1 = read.sedml()->simulations[0];
  ASSERT_EQ(s1->num_xml_attributes, 3);
  // Compares pointers, not text: the attribute refers to the record held by the document, so the
  // document has to outlive any use of ns.
  EXPECT_EQ(s1->xml_attributes[0]->ns, document->xml_namespaces[0]);
  EXPECT_STREQ(s1->xml_attributes[0]->local_name, "granularity");
  EXPECT_STREQ(s1->xml_attributes[0]->value, "10");
  EXPECT_EQ(s1->xml_attributes[1]->ns, nullptr);  // no namespace
  EXPECT_STREQ(s1->xml_attributes[1]->local_name, "extra");
  EXPECT_EQ(s1->xml_attributes[2]->ns, nullptr);  // the SED-ML namespace
  EXPECT_STREQ(s1->xml_attributes[2]->local_name, "own");
  sedml_simulation* s2 = read.sedml()->simulations[1];
  ASSERT_EQ(s2->num_xml_attributes, 2);
  // Attributes keep the order of the text, in which q:x stands before o:granularity, so the second
  // record comes first here.
  EXPECT_EQ(s2->xml_attributes[0]->ns, document->xml_namespaces[1]);
  EXPECT_EQ(s2->xml_attributes[1]->ns, document->xml_namespaces[0]);  // shared

  // Attributes hit by local name whatever their namespace; the later one wins.
  sedml_model* m = read.sedml()->models[0];
  // The model has o:name="named" before name="plain", and o:id="later" after id="m". The last
  // value wins in both cases, with or without a prefix, and a prefixed attribute that fills a
  // field is not kept as a foreign one.
  EXPECT_STREQ(m->name, "plain");
  EXPECT_STREQ(m->id, "later");
  EXPECT_EQ(m->num_xml_attributes, 0);
}

// Notes go to the element created most recently, not to the one that encloses them in the text.
// List elements such as listOfSimulations do not count as created, so the first notes here belong
// to the root.
TEST(Reader, NotesGoToTheElementMadeLast) {
  Loaded read = ReadText(Sedml(
      "<listOfSimulations>" + Notes(P("root")) +
      "<uniformTimeCourse id=\"s\"><algorithm kisaoID=\"k\"/></uniformTimeCourse>" +
      Notes(P("  two  blanks\n kept ")) + "</listOfSimulations><listOfModels><model id=\"m\">" +
      Notes(P("first")) + Notes(P("second") + P("third")) + "</model>" + Notes("") +
      "</listOfModels><listOfTasks><task id=\"t\"/><notes/></listOfTasks>"));
  ASSERT_EQ(read.result, 0);
  sedml_sedml* s = read.sedml();
  ASSERT_NE(s->notes, nullptr);
  ASSERT_EQ(s->notes->num_elements, 1);
  EXPECT_STREQ(s->notes->elements[0]->name, "p");
  EXPECT_STREQ(reinterpret_cast<sedml_xhtml_text*>(s->notes->elements[0])->text, "root");
  // These notes follow the end tag of the simulation, but the algorithm inside it was created
  // later and takes them.
  EXPECT_EQ(s->simulations[0]->notes, nullptr);
  ASSERT_NE(s->simulations[0]->algorithm->notes, nullptr);  // made after its simulation
  EXPECT_STREQ(
      reinterpret_cast<sedml_xhtml_text*>(s->simulations[0]->algorithm->notes->elements[0])->text,
      "  two  blanks\n kept ");
  // A later notes of the same element replaces the earlier; empty notes are content too.
  ASSERT_NE(s->models[0]->notes, nullptr);
  // The model receives three notes in turn: one paragraph, then two, then none. The last stands
  // outside the model's end tag and still replaces the others, because nothing has been created
  // since.
  EXPECT_EQ(s->models[0]->notes->num_elements, 0);
  // A self-closing notes must also give an object with no elements, and not a null pointer.
  ASSERT_NE(s->tasks[0]->notes, nullptr);
  EXPECT_EQ(s->tasks[0]->notes->num_elements, 0);
}

// Entities the document declares are expanded; an external one ends the read unread.
TEST(Reader, ExpandsTheDocumentsOwnEntitiesOnly) {
  testing_support::Sandbox box;
  // The file really exists, so a reader that followed the external entity would find text to put
  // into the notes.
  box.Write("secret.txt", "secret");
  const std::string body = Notes(P("&who; ran &what;")) + "<listOfModels><model id=\"&id;\"/>"
                           "</listOfModels>";
  Loaded read = ReadText("<!DOCTYPE sedML [<!ENTITY who \"we\"><!ENTITY what \"it\">"
                         "<!ENTITY id \"m1\">]>" + Sedml(body));
  ASSERT_EQ(read.result, 0);
  // Covers an entity in element text; the model's id below covers one inside an attribute value.
  EXPECT_STREQ(reinterpret_cast<sedml_xhtml_text*>(read.sedml()->notes->elements[0])->text,
               "we ran it");
  EXPECT_STREQ(read.sedml()->models[0]->id, "m1");

  // Only who changes from an internal to an external entity; the rest is the same, so the failure
  // has to come from that one declaration.
  read = ReadText("<!DOCTYPE sedML [<!ENTITY who SYSTEM \"" + box.Path("secret.txt") +
                  "\"><!ENTITY what \"it\"><!ENTITY id \"m1\">]>" + Sedml(body));
  EXPECT_LT(read.result, 0);
  // How far the tree got before the failure is left open. What matters is that no paragraph was
  // attached.
  EXPECT_TRUE(read.sedml() == nullptr || read.sedml()->notes == nullptr ||
              read.sedml()->notes->num_elements == 0);
}

TEST(Reader, ALaterNotesReplacesTheEarlier) {
  Loaded read = ReadText(Sedml(Notes(P("first")) + Notes(P("second") + P("third"))));
  ASSERT_EQ(read.result, 0);
  sedml_xhtml* notes = read.sedml()->notes;
  // Two and not three: the paragraphs of the second notes are not appended to those of the first.
  ASSERT_EQ(notes->num_elements, 2);
  EXPECT_STREQ(reinterpret_cast<sedml_xhtml_text*>(notes->elements[0])->text, "second");
  EXPECT_STREQ(reinterpret_cast<sedml_xhtml_text*>(notes->elements[1])->text, "third");
}

// The math inside the annotation counts because its data generator is already open. Math that
// comes before any data generator is not taken, as a row in the table of failures shows.
TEST(Reader, MathBuildsOneTreeInDocumentOrder) {
  Loaded read = ReadText(Sedml(
      DataGenerator("<annotation>" + Math("<pi/>") + "</annotation>" +
                    Math("<apply><plus/><ci>x</ci><cn>1</cn></apply>")) +
      "<listOfDataGenerators><dataGenerator id=\"e\"><m:math xmlns:m=\"" + kMathNs +
      "\"><m:csymbol definitionURL=\"http://sed-ml.org/#max\">max\n </m:csymbol></m:math>"
      "</dataGenerator></listOfDataGenerators>"));
  ASSERT_EQ(read.result, 0);
  // The document has two listOfDataGenerators, and both fill the same list.
  ASSERT_EQ(read.sedml()->num_datagenerators, 2);
  sedml_mathml_element* math = read.sedml()->datagenerators[0]->math;
  ASSERT_EQ(math->type, SEDML_MATHML_APPLY);  // the second math replaced the first
  auto* apply = reinterpret_cast<sedml_mathml_node*>(math);
  // The operator is a child like its operands: plus, x and 1 make three, with plus first.
  ASSERT_EQ(apply->num_children, 3);
  EXPECT_EQ(apply->children[0]->type, SEDML_MATHML_PLUS);
  // An operator is stored as a node with no children, not as a token, so it has no text to read.
  EXPECT_EQ(reinterpret_cast<sedml_mathml_node*>(apply->children[0])->num_children, 0);
  EXPECT_EQ(apply->children[1]->type, SEDML_MATHML_CI);
  EXPECT_STREQ(reinterpret_cast<sedml_mathml_token*>(apply->children[1])->text, "x");
  EXPECT_EQ(apply->children[2]->type, SEDML_MATHML_CN);
  EXPECT_STREQ(reinterpret_cast<sedml_mathml_token*>(apply->children[2])->text, "1");
  // Prefixed math reads as unprefixed; a token's text is kept whole, its attributes dropped.
  sedml_mathml_element* csymbol = read.sedml()->datagenerators[1]->math;
  // The type has to be checked before the cast to a token below.
  ASSERT_EQ(csymbol->type, SEDML_MATHML_CSYMBOL);
  EXPECT_STREQ(reinterpret_cast<sedml_mathml_token*>(csymbol)->text, "max\n ");
}

// A changeAttribute holding the same list of variables makes the read fail; a computeChange takes
// variables, parameters and math, as a data generator does.
TEST(Reader, ComputeChangesTakeVariablesParametersAndMath) {
  Loaded read = ReadText(Sedml(Model(
      "<computeChange target=\"t\"><listOfVariables><variable id=\"a\"/><variable id=\"b\"/>"
      "</listOfVariables><listOfParameters><parameter id=\"p\" value=\"3\"/></listOfParameters>" +
      Math("<apply><times/><ci>a</ci><ci>p</ci></apply>") + "</computeChange>")));
  ASSERT_EQ(read.result, 0);
  auto* change = reinterpret_cast<sedml_computechange*>(read.sedml()->models[0]->changes[0]);
  ASSERT_EQ(change->num_variables, 2);
  EXPECT_STREQ(change->variables[1]->id, "b");
  ASSERT_EQ(change->num_parameters, 1);
  EXPECT_EQ(change->parameters[0]->value, 3.0);
  ASSERT_NE(change->math, nullptr);
  EXPECT_EQ(change->math->type, SEDML_MATHML_APPLY);
}

TEST(Reader, AFailedReadKeepsWhatWasAttached) {
  // A second sedML fails and the first stays, with what it held.
  Loaded second = ReadText(Sedml("<listOfModels><model id=\"a\"/></listOfModels>" +
                                 Sedml("<listOfModels><model id=\"b\"/></listOfModels>")));
  // The second root is reported before its model is read, so only model "a" is in the tree and
  // nothing from "b" is mixed in.
  EXPECT_EQ(second.result, -1);
  ASSERT_NE(second.sedml(), nullptr);
  ASSERT_EQ(second.sedml()->num_models, 1);
  EXPECT_STREQ(second.sedml()->models[0]->id, "a");

  // Reading stops at the first report; what came before stays.
  Loaded report = ReadText(Sedml(Plot("") + "<listOfOutputs><report id=\"r\"/></listOfOutputs>"));
  EXPECT_EQ(report.result, -1);
  // The plot2D was attached when it was read, so it outlives the failure that follows it.
  EXPECT_EQ(report.sedml()->num_outputs, 1);

  // Half-built notes and math are released (the sanitizer build checks for leaks).
  Loaded notes = ReadText(Sedml(Notes(P("kept") + "<div xmlns=\"" + kXhtmlNs + "\"/>")));
  EXPECT_EQ(notes.result, -1);
  // Notes are attached only once they are complete. The finished paragraph "kept" is therefore
  // lost with the rest when the div fails, instead of staying as half of the notes.
  EXPECT_EQ(notes.sedml()->notes, nullptr);
  Loaded math = ReadText(Sedml(DataGenerator(Math("<apply><plus/><ci>x</ci><matrix/></apply>"))));
  EXPECT_EQ(math.result, -1);
  // Math follows the same rule: the data generator itself stays in the tree, but the partly built
  // apply never reaches it. Code that walks a tree left by a failed read has to expect a null
  // math.
  EXPECT_EQ(math.sedml()->datagenerators[0]->math, nullptr);
  Loaded stray = ReadText(Sedml(DataGenerator(Math("<ci>x</ci>")) + "<annotation>" +
                                Math("<apply><pi/></apply>") + "</annotation>"));
  // Well-formed math after the data generator has closed is no error.
  EXPECT_EQ(stray.result, 0);
}

// The order of the table as written in the source does not matter, but it is in order only once a
// read has run, so the read has to come first.
TEST(Reader, SortsTheProgramsCopyOfTheDispatchTable) {
  // The program names sedml_elements, so it has its own copy; every read sorts that copy.
  Loaded read = ReadText(Sedml(""));
  ASSERT_EQ(read.result, 0);
  EXPECT_STREQ(sedml_elements[0].name, "algorithm");
  // Strictly less, so the loop also proves that no name is in the table twice.
  for (size_t i = 1; i < std::size(sedml_elements); ++i)
    EXPECT_LT(std::strcmp(sedml_elements[i - 1].name, sedml_elements[i].name), 0) << i;
  // Rows without a start function are allowed and are not counted here.
  int handlers = 0;
  for (const sedml_element_row& row : sedml_elements) handlers += row.start != nullptr;
  // Has to be changed along with the table whenever a row with a start function is added or
  // removed.
  EXPECT_EQ(handlers, 15);
}

TEST(Reader, FilesThatCannotBeReadGiveMinusOne) {
  Sandbox box;
  // One document serves all the failing calls, so the check for a null tree further down covers
  // them together.
  sedio_test::Document document = sedio_test::NewDocument();
  EXPECT_EQ(sedml_read_file(box.Path("missing.xml").c_str(), nullptr, document.get()), -1);
  EXPECT_EQ(sedml_read_file(box.dir().c_str(), nullptr, document.get()), -1);
  EXPECT_EQ(sedml_read_file(nullptr, nullptr, document.get()), -1);
  box.Write("in.xml", Sedml(""));
  // A missing schema is an error even though the input itself is good: the read does not fall back
  // to going on without a check. Only the sign of the result is fixed here.
  EXPECT_LT(sedml_read_file(box.Path("in.xml").c_str(), box.Path("missing.xsd").c_str(),
                            document.get()),
            0);
  EXPECT_EQ(document->sedml, nullptr);

  sedml_reader* reader = sedml_create_reader(box.Path("in.xml").c_str());
  ASSERT_NE(reader, nullptr);
  // A call refused for a null document does not use up the reader: the same reader reads the file
  // successfully a few lines later.
  EXPECT_EQ(sedml_reader_read(reader, nullptr), -1);
  EXPECT_EQ(sedml_reader_read(nullptr, document.get()), -1);
  EXPECT_EQ(sedml_reader_set_xsd(nullptr, nullptr), -1);
  // A null schema path is accepted for a real reader and leaves the read without a schema, while a
  // null reader is refused.
  EXPECT_EQ(sedml_reader_set_xsd(reader, nullptr), 0);
  EXPECT_EQ(sedml_reader_read(reader, document.get()), 0);
  // The caller owns the reader and has to destroy it after use; destroying null is allowed and
  // does nothing.
  sedml_destroy_reader(reader);
  sedml_destroy_reader(nullptr);
  // A file that cannot be opened is already reported here, by a null pointer, so there is no
  // reader to destroy.
  EXPECT_EQ(sedml_create_reader(box.Path("missing.xml").c_str()), nullptr);
}

}  // namespace
