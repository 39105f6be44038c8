// The five third-party SED-ML L1V1 examples: what each reads into, with and without the
// published schema; each tree (partial ones too) written, reread and compared; the rewrite
// of the reread tree giving the same bytes; and a schema-invalid variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sedio_support.h"

namespace {

using sedio_test::ExamplesDir;
using sedio_test::Loaded;
using sedio_test::ReadPath;
using sedio_test::ReadText;
using sedio_test::Written;
using sedio_test::WriteText;

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in and so
// has to expand inside the test body. It also declares the named string there for the rest of the
// test to use. The caller's semicolon ends the second statement.
#define REQUIRE_EXAMPLES(dir)    \
  const std::string dir = ExamplesDir(); \
  if (dir.empty()) GTEST_SKIP() << "no ../shared/sedml-examples beside the project"

// One file and what reading it must give. The counts hold for the tree that is left even where the
// result is -1.
struct Example {
  const char* name;
  const char* file;
  int result;
  // The size of this list is also the expected number of models: {0, 2} means two models, the
  // first unchanged and the second with two changes.
  std::vector<int> changes;  // per model
  int simulations, tasks, datagenerators;
  std::vector<int> curves;   // per output, every one a plot2D
  // 0 when the reread tree equals the original, 1 where writing drops something, as with the empty
  // curve names.
  int reread_compare;        // compare(original, reread)
};

const Example kExamples[] = {
    {"Leloup", "01-spec-leloupSbml.xml", 0, {0, 2}, 1, 2, 5, {2, 1, 1}, 0},
    {"IkBNFkB", "02-spec-IkBNFkB_Signaling.xml", 0, {0}, 1, 1, 5, {1, 1, 1, 1}, 0},
    {"Repressilator", "03-sedMLBIOM12-repressilator.xml", 0, {0, 2}, 2, 2, 11, {3, 3, 3}, 0},
    // Reading stops at the first report; empty curve names are not written.
    {"PredatorPreyReports", "05-predatorPreySedml-reports.xml", -1, {0, 1}, 1, 3, 5, {2, 1}, 1},
    {"PredatorPreyDefective", "08-NEG-predatorPreySedmlDefectiveXRefs.xml", -1, {0, 1}, 1, 2, 5,
     {2, 1}, 1},
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Example. A failure
// then names the file instead of dumping the bytes of the struct.
void PrintTo(const Example& e, std::ostream* os) { *os << e.file; }

class Examples : public testing::TestWithParam<Example> {};

// An ASSERT here leaves only this function, so a test that calls it twice still makes its second
// call. The size checks come before the loops because those index the arrays of the tree.
void ExpectCounts(const Example& e, const Loaded& read) {
  ASSERT_EQ(read.result, e.result);
  EXPECT_EQ(read.document->num_xml_namespaces, 0);
  sedml_sedml* s = read.sedml();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->num_models, static_cast<int>(e.changes.size()));
  for (size_t i = 0; i < e.changes.size(); ++i)
    EXPECT_EQ(s->models[i]->num_changes, e.changes[i]) << "model " << i;
  EXPECT_EQ(s->num_simulations, e.simulations);
  EXPECT_EQ(s->num_tasks, e.tasks);
  EXPECT_EQ(s->num_datagenerators, e.datagenerators);
  ASSERT_EQ(s->num_outputs, static_cast<int>(e.curves.size()));
  for (size_t i = 0; i < e.curves.size(); ++i) {
    // The cast below is valid only for a plot2D, so a wrong type has to stop the function first.
    ASSERT_EQ(s->outputs[i]->output_type, SEDML_PLOT2D);
    EXPECT_EQ(reinterpret_cast<sedml_plot2d*>(s->outputs[i])->num_curves, e.curves[i])
        << "output " << i;
  }
}

TEST_P(Examples, ReadIntoTheirCountsWithAndWithoutTheSchema) {
  REQUIRE_EXAMPLES(dir);
  ExpectCounts(GetParam(), ReadPath(dir + "/" + GetParam().file));
  ExpectCounts(GetParam(), ReadPath(dir + "/" + GetParam().file, dir + "/sed-ml-L1-V1.xsd"));
}

// Files whose read fails take part too: only a tree is required, not a result of 0.
TEST_P(Examples, WriteRereadAndRewriteTheSameBytes) {
  REQUIRE_EXAMPLES(dir);
  Loaded original = ReadPath(dir + "/" + GetParam().file);
  ASSERT_NE(original.sedml(), nullptr);
  Written written = WriteText(original.document.get());
  ASSERT_GE(written.result, 0);
  // Even a partial tree must be written as a complete document, so 0 is expected here for every
  // row.
  Loaded reread = ReadText(written.bytes);
  ASSERT_EQ(reread.result, 0) << written.bytes;
  EXPECT_EQ(sedml_document_compare(original.document.get(), reread.document.get()),
            GetParam().reread_compare);
  Written rewritten = WriteText(reread.document.get());
  EXPECT_GE(rewritten.result, 0);
  // This holds also where the comparison gives 1: what the first write dropped is missing from the
  // reread tree, so the second write has the same content to put out.
  EXPECT_EQ(rewritten.bytes, written.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    SedmlExamples, Examples, testing::ValuesIn(kExamples),
    [](const testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

// Valid only for token elements such as ci and csymbol; an apply or plus is a different struct.
const char* TokenText(const sedml_mathml_element* element) {
  return reinterpret_cast<const sedml_mathml_token*>(element)->text;
}

// Reads the first paragraph only, so the notes must hold at least one element.
const char* ParagraphText(const sedml_xhtml* notes) {
  return reinterpret_cast<const sedml_xhtml_text*>(notes->elements[0])->text;
}

TEST(ExampleContent, LeloupMathKeepsItsBlanks) {
  REQUIRE_EXAMPLES(dir);
  Loaded read = ReadPath(dir + "/01-spec-leloupSbml.xml");
  ASSERT_EQ(read.result, 0);
  const sedml_mathml_element* math = read.sedml()->datagenerators[0]->math;
  ASSERT_EQ(math->type, SEDML_MATHML_CI);
  EXPECT_STREQ(TokenText(math), " t ");
  auto* course = reinterpret_cast<sedml_uniformtimecourse*>(read.sedml()->simulations[0]);
  EXPECT_EQ(course->outputEndTime, 380.0);
  EXPECT_EQ(course->numberOfPoints, 1000);
  EXPECT_STREQ(course->algorithm->kisaoID, "KISAO:0000019");
}

TEST(ExampleContent, RepressilatorNotesMathAndCsymbol) {
  REQUIRE_EXAMPLES(dir);
  Loaded read = ReadPath(dir + "/03-sedMLBIOM12-repressilator.xml");
  ASSERT_EQ(read.result, 0);
  sedml_sedml* s = read.sedml();
  ASSERT_NE(s->notes, nullptr);
  ASSERT_EQ(s->notes->num_elements, 1);
  EXPECT_STREQ(s->notes->elements[0]->name, "p");
  EXPECT_NE(std::string(ParagraphText(s->notes)).find("Showing the oscillating"),
            std::string::npos);
  for (sedml_model* model : {s->models[0], s->models[1]}) ASSERT_NE(model->notes, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_NE(s->outputs[i]->notes, nullptr);
  EXPECT_STREQ(reinterpret_cast<sedml_changeattribute*>(s->models[1]->changes[0])->newValue,
               "1.3e-5");
  // math:math with math:ci reads as unprefixed math.
  EXPECT_EQ(s->datagenerators[0]->math->type, SEDML_MATHML_CI);
  EXPECT_STREQ(TokenText(s->datagenerators[0]->math), " Time ");

  Written written = WriteText(read.document.get());
  ASSERT_GE(written.result, 0);
  // The newline and the six tabs are part of the token's text, not indentation added by the
  // writer.
  EXPECT_NE(written.bytes.find("<csymbol definitionURL=\"http://sed-ml.org/#max\" "
                               "encoding=\"text\">max\n\t\t\t\t\t\t</csymbol>"),
            std::string::npos);
  EXPECT_NE(written.bytes.find("version=\"1\" xmlns=\"http://sed-ml.org/\"><notes><p "
                               "xmlns=\"http://www.w3.org/1999/xhtml\">"),
            std::string::npos);
}

TEST(ExampleContent, AnAttributeTheSchemaDoesNotKnowFailsOnlyWithTheSchema) {
  REQUIRE_EXAMPLES(dir);
  std::string text = testing_support::ReadFile(dir + "/01-spec-leloupSbml.xml");
  const std::string at = "numberOfPoints=\"1000\"";
  // Without this check a missing attribute would make replace throw, since find would hand it npos
  // as the position.
  ASSERT_NE(text.find(at), std::string::npos);
  text.replace(text.find(at), at.size(), at + " bogus=\"1\"");
  EXPECT_EQ(ReadText(text).result, 0);
  Loaded checked = ReadText(text, dir + "/sed-ml-L1-V1.xsd");
  EXPECT_EQ(checked.result, -1);
  ASSERT_NE(checked.sedml(), nullptr);  // the whole tree was read all the same
  EXPECT_EQ(checked.sedml()->num_outputs, 3);
}

}  // namespace
