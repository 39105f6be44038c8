// The math text of MathML content elements and <math> elements, and the failures of
// token elements and of too deep nesting.
#include "mathml/math_dumper.h"

#include <gtest/gtest.h>
#include <libxml/xmlreader.h>

#include <ostream>
#include <sstream>
#include <string>

#include "phml/definition_dumper.h"
#include "support/case_name.h"

namespace {

struct Outcome {
  int status;
  std::string text;  // what was written
  std::string err;   // standard error
};

// Reads the first element of xml with ReadElement(1), or as a <math> element when it is one.
Outcome Dump(const std::string& xml, int options = 0,
             mathml::TokenText token_text = mathml::TokenText::kAsWritten) {
  xmlTextReaderPtr reader =
      xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "snippet.xml", nullptr,
                         options);
  std::ostringstream os;
  mathml::MathDumper dumper(reader, &os, token_text);
  testing::internal::CaptureStderr();
  int status = xmlTextReaderRead(reader);
  while (status > 0 && xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
    status = xmlTextReaderRead(reader);
  if (status > 0) {
    if (std::string(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader))) ==
        "math") {
      phml::MathChildCounter handler;
      status = dumper.Read(&handler);
    } else {
      status = dumper.ReadElement(1);
    }
  }
  std::string err = testing::internal::GetCapturedStderr();
  xmlFreeTextReader(reader);
  return {status, os.str(), err};
}

struct TextCase {
  const char* xml;
  const char* text;
};

// A case as failure messages and test lists show it.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.xml));
}

class MathTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(MathTextTest, WritesExactText) {
  Outcome outcome = Dump(GetParam().xml);
  EXPECT_GE(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, MathTextTest,
    testing::Values(
        TextCase{"<apply><plus/><ci>a</ci><cn>1</cn></apply>", " (plus %a 1)"},
        TextCase{"<math><apply><eq/><ci>x</ci><apply><plus/><ci>a</ci><cn>1</cn></apply>"
                 "</apply></math>",
                 " (eq %x (plus %a 1))"},
        TextCase{"<math>\n  <apply>\n    <diff/>\n    <bvar><ci>time</ci></bvar>\n"
                 "    <ci>x</ci>\n  </apply>\n</math>",
                 " (diff (bvar %time) %x)"},
        // Operators and constants in empty form are written by their names; prefixes and
        // namespaces are ignored.
        TextCase{"<m:apply xmlns:m='http://www.w3.org/1998/Math/MathML'><m:times/><m:pi/>"
                 "<m:true/></m:apply>",
                 " (times pi true)"},
        TextCase{"<csymbol>delay</csymbol>", " $delay"},
        // Token text is never trimmed and numbers are copied verbatim.
        TextCase{"<ci> x </ci>", " % x "},
        TextCase{"<cn type='real'>1.50e-3</cn>", " 1.50e-3"},
        TextCase{"<cn><![CDATA[2]]>5</cn>", " 25"},
        // The e-notation form: the text, then the separator as a further item.
        TextCase{"<apply><times/><cn type='e-notation'>1<sep/>3</cn></apply>",
                 " (times 13 sep)"},
        TextCase{"<piecewise><piece><cn>1</cn><apply><lt/><ci>x</ci><cn>0</cn></apply>"
                 "</piece><otherwise><cn>2</cn></otherwise></piecewise>",
                 " (piecewise (piece 1 (lt %x 0)) (otherwise 2))"},
        TextCase{"<apply><log/><logbase><cn>2</cn></logbase><ci>y</ci></apply>",
                 " (log (logbase 2) %y)"},
        TextCase{"<matrix><matrixrow><cn>1</cn><cn>2</cn></matrixrow></matrix>",
                 " (matrix (matrixrow 1 2))"},
        TextCase{"<vector><ci>a</ci><!-- c --><ci>b</ci></vector>", " (vector %a %b)"},
        // Empty containers end at once.
        TextCase{"<apply/>", " ()"},
        TextCase{"<bvar/>", " (bvar)"},
        TextCase{"<math/>", ""},
        TextCase{"<math><!-- nothing --></math>", ""},
        // An unknown container is flattened into its parent: its name, then its children.
        TextCase{"<apply><sin/><semantics><ci>t</ci></semantics></apply>", " (sin semantics %t)"},
        // UTF-8 text passes unchanged, and so do line breaks.
        TextCase{"<ci>\xce\xb1</ci>", " %\xce\xb1"},
        TextCase{"<apply><plus/><cn>\n  1.5\n</cn><ci>a&#13;\nb</ci></apply>",
                 " (plus \n  1.5\n %a\r\nb)"}),
    [](const testing::TestParamInfo<TextCase>& info) {
      return testing_support::CaseName(info.index, std::string(info.param.xml));
    });

// Where the text becomes statement text, a line feed in a token would split the statement's
// line: it is refused. A carriage return, which statement text skips, passes.
TEST(MathDumperTest, StatementTextRefusesLineFeedsInTokens) {
  struct Case {
    const char* xml;
    int status;
    const char* text;
    const char* err;
  };
  const Case cases[] = {
      {"<ci>a\nb</ci>", -2, " ", "line feed in body of <ci>\n"},
      {"<cn>\n1.5\n</cn>", -2, " ", "line feed in body of <cn>\n"},
      {"<csymbol><![CDATA[t\n]]></csymbol>", -2, " ", "line feed in body of <csymbol>\n"},
      {"<cn>1&#13;</cn>", 1, " 1\r", ""},
  };
  for (const Case& c : cases) {
    Outcome outcome = Dump(c.xml, 0, mathml::TokenText::kNoLineFeed);
    EXPECT_EQ(outcome.status, c.status) << c.xml;
    EXPECT_EQ(outcome.text, c.text) << c.xml;
    EXPECT_EQ(outcome.err, c.err) << c.xml;
  }
}

struct FailureCase {
  const char* xml;
  const char* text;  // written before the failure
  const char* err;
};

// A case as failure messages and test lists show it.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.xml));
}

class MathFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(MathFailureTest, FailsWithOneLine) {
  Outcome outcome = Dump(GetParam().xml);
  EXPECT_EQ(outcome.status, -2);
  EXPECT_EQ(outcome.err, GetParam().err);
  EXPECT_EQ(outcome.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MathFailureTest,
    testing::Values(
        FailureCase{"<ci/>", " ", "missing body of <ci>\n"},
        FailureCase{"<apply><plus/><ci></ci></apply>", " (plus ", "missing body of <ci>\n"},
        FailureCase{"<cn/>", " ", "missing body of <cn>\n"},
        FailureCase{"<csymbol></csymbol>", " ", "missing body of <csymbol>\n"},
        // The second element child of <math> fails after the first has been written.
        FailureCase{"<math><ci>a</ci><ci>b</ci></math>", " %a %b",
                    "two or more elements in <math>\n"},
        FailureCase{"<math><semantics><apply><plus/></apply></semantics></math>",
                    " semantics (plus)", "two or more elements in <math>\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      return testing_support::CaseName(info.index, std::string(info.param.err));
    });

TEST(MathDumperTest, MalformedDocumentReturnsReaderStatus) {
  Outcome outcome = Dump("<apply><plus/><ci>a</ci>");
  EXPECT_EQ(outcome.status, -1);
  Outcome token = Dump("<math><ci>a</math>");
  EXPECT_EQ(token.status, -1);
}

TEST(MathDumperTest, ReadsElementsInTurnAndStopsAtEndOfDocument) {
  std::string xml = "<r><ci>a</ci><cn>2</cn></r>";
  xmlTextReaderPtr reader =
      xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "r.xml", nullptr, 0);
  std::ostringstream os;
  mathml::MathDumper dumper(reader, &os);
  ASSERT_EQ(xmlTextReaderRead(reader), 1);  // <r>
  ASSERT_EQ(xmlTextReaderRead(reader), 1);  // <ci>
  EXPECT_EQ(dumper.ReadElement(0), 1);
  int status = 1;
  while (status > 0 && xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
    status = xmlTextReaderRead(reader);
  ASSERT_EQ(status, 1);
  EXPECT_EQ(dumper.ReadElement(1), 1);
  EXPECT_EQ(os.str(), "%a 2");
  xmlFreeTextReader(reader);
}

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<apply><minus/>";
  xml += "<ci>x</ci>";
  for (int i = 0; i < depth; ++i) xml += "</apply>";
  return xml;
}

TEST(MathDumperTest, BoundsNestingDepth) {
  // The XML reader itself allows such depths only with XML_PARSE_HUGE.
  Outcome deep = Dump(Nested(mathml::kMaxDepth - 1), XML_PARSE_HUGE);
  EXPECT_GT(deep.status, -1) << deep.err;
  EXPECT_EQ(deep.text.size(), (mathml::kMaxDepth - 1) * 8 + 3);
  Outcome too_deep = Dump(Nested(mathml::kMaxDepth), XML_PARSE_HUGE);
  EXPECT_EQ(too_deep.status, -2);
  EXPECT_EQ(too_deep.err, "MathML nested deeper than 1000 levels\n");
}

}  // namespace
