// The math text of PHML definitions, the owner's hooks and the definition failures.
#include "phml/definition_dumper.h"

#include <gtest/gtest.h>
#include <libxml/xmlreader.h>

#include <ostream>
#include <sstream>
#include <string>

#include "support/case_name.h"
namespace {

// An owner that writes its hooks into the text as <n and >n.
struct Owner {
  std::ostringstream stream;
  std::ostream* GetOutputStream() { return &stream; }
  void OpenDefinition(int level) { stream << '<' << level; }
  void CloseDefinition(int level) { stream << '>' << level; }
};

struct Outcome {
  int status;
  std::string text;
  std::string err;
  std::string next;  // local name of the node the reader stands on afterwards
};

// Reads the first <definition> of xml with Read(0), as the extractors read it (no line feed
// in a token).
Outcome Dump(const std::string& xml, int options = 0) {
  xmlTextReaderPtr reader =
      xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "d.xml", nullptr, options);
  Owner owner;
  phml::DefinitionDumper<Owner> dumper(reader, &owner, mathml::TokenText::kNoLineFeed);
  testing::internal::CaptureStderr();
  int status = xmlTextReaderRead(reader);
  while (status > 0 && !(xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
                         std::string(reinterpret_cast<const char*>(
                             xmlTextReaderConstLocalName(reader))) == "definition"))
    status = xmlTextReaderRead(reader);
  if (status > 0) status = dumper.Read(0);
  std::string err = testing::internal::GetCapturedStderr();
  std::string next;
  if (status > 0) next = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
  xmlFreeTextReader(reader);
  return {status, owner.stream.str(), err, next};
}

const char kCases[] =
    "<definition type='ae' format='mathml'><case-set>"
    "<case><condition><math><apply><lt/><ci>x</ci><cn>0</cn></apply></math></condition>"
    "<definition><math><apply><eq/><ci>y</ci><cn>1</cn></apply></math></definition></case>"
    "<case><definition><math><apply><eq/><ci>y</ci><cn>2</cn></apply></math></definition>"
    "</case></case-set></definition>";

struct TextCase {
  const char* xml;
  const char* text;
};

// A case as failure messages and test lists show it.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.xml));
}

class DefinitionTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DefinitionTextTest, WritesExactText) {
  Outcome outcome = Dump(GetParam().xml);
  EXPECT_GE(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionTextTest,
    testing::Values(
        TextCase{"<r><definition type='ode' format='mathml'>\n <math>"
                 "<apply><eq/><apply><diff/><bvar><ci>time</ci></bvar><ci>x</ci></apply>"
                 "<ci>k</ci></apply></math>\n</definition><next/></r>",
                 "<0 (eq (diff (bvar %time) %x) %k)>0"},
        TextCase{kCases,
                 "<0 (case-set (case (condition (lt %x 0))<1 (eq %y 1)>1) (case<1 (eq %y 2)>1))"
                 ">0"},
        // Two <math> children are both written, one after the other.
        TextCase{"<definition><math><ci>a</ci></math><math><cn>2</cn></math></definition>",
                 "<0 %a 2>0"},
        // A definition of type assign or loop writes nothing and calls no hook, also inside
        // a case, whose other text stays.
        TextCase{"<r><definition type='assign'><math><ci>a</ci></math></definition><n/></r>", ""},
        TextCase{"<definition type='loop'/>", ""},
        TextCase{"<definition><case-set><case><definition type='assign'><math><ci>a</ci>"
                 "</math></definition><definition><math><ci>b</ci></math></definition></case>"
                 "</case-set></definition>",
                 "<0 (case-set (case<1 %b>1))>0"},
        // Empty forms write their opening text and ")".
        TextCase{"<definition><case-set/></definition>", "<0 (case-set)>0"},
        TextCase{"<definition><case-set><case/></case-set></definition>",
                 "<0 (case-set (case))>0"},
        TextCase{"<definition><case-set><case><condition/></case></case-set></definition>",
                 "<0 (case-set (case (condition)))>0"},
        TextCase{"<definition/>", ""},
        // A condition without format reads like one in MathML; a case walks through unknown
        // elements, text inside them included.
        TextCase{"<definition><case-set><case><note>text<b>bold</b></note>"
                 "<condition format='mathml'><math><true/></math></condition>"
                 "<group><condition><math><false/></math></condition></group>"
                 "</case></case-set></definition>",
                 "<0 (case-set (case (condition true) (condition false)))>0"},
        // Namespaces and prefixes are ignored.
        TextCase{"<p:definition xmlns:p='urn:phml' xmlns:m='http://www.w3.org/1998/Math/MathML'"
                 " p:type='ae'><m:math><m:ci>z</m:ci></m:math></p:definition>",
                 "<0 %z>0"}),
    [](const testing::TestParamInfo<TextCase>& info) {
      return testing_support::CaseName(info.index, std::string(info.param.xml));
    });

TEST(DefinitionDumperTest, StopsOnTheNodeAfterTheDefinition) {
  Outcome read = Dump("<r><definition><math><ci>a</ci></math></definition><next/></r>");
  EXPECT_EQ(read.next, "next");
  Outcome skipped = Dump("<r><definition type='assign'><math/></definition><next/></r>");
  EXPECT_EQ(skipped.next, "next");
  Outcome empty = Dump("<r><definition/><next/></r>");
  EXPECT_EQ(empty.next, "next");
}

TEST(DefinitionDumperTest, AttributesAlreadyVisitedAreNotExaminedAgain) {
  // A caller that has examined the attributes leaves the reader on the last one: the
  // type is then not looked at, and an assign definition is written.
  std::string xml = "<definition type='assign' format='mathml'><math><ci>a</ci></math>"
                    "</definition>";
  xmlTextReaderPtr reader =
      xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "d.xml", nullptr, 0);
  Owner owner;
  phml::DefinitionDumper<Owner> dumper(reader, &owner, mathml::TokenText::kNoLineFeed);
  ASSERT_EQ(xmlTextReaderRead(reader), 1);
  while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
  }
  EXPECT_EQ(dumper.Read(0), 0);
  EXPECT_EQ(owner.stream.str(), "<0 %a>0");
  xmlFreeTextReader(reader);
}

struct FailureCase {
  const char* xml;
  const char* text;
  const char* err;
};

// A case as failure messages and test lists show it.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.xml));
}

class DefinitionFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(DefinitionFailureTest, FailsWithOneLine) {
  Outcome outcome = Dump(GetParam().xml);
  EXPECT_EQ(outcome.status, -2);
  EXPECT_EQ(outcome.err, GetParam().err);
  EXPECT_EQ(outcome.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DefinitionFailureTest,
    testing::Values(
        FailureCase{"<definition><math><ci>a</ci><ci>b</ci></math></definition>", "<0 %a %b",
                    "two or more elements in <math>\n"},
        FailureCase{"<definition><math/><apply/></definition>", "<0",
                    "unexpected child element of <definition>: apply\n"},
        FailureCase{"<definition><case-set><otherwise/></case-set></definition>",
                    "<0 (case-set", "unknown child element of <case-set>: otherwise\n"},
        FailureCase{"<definition><case-set><case><condition format='text'><math/>"
                    "</condition></case></case-set></definition>",
                    "<0 (case-set (case", "unknown format of <condition>: text\n"},
        FailureCase{"<definition><case-set><case><condition><ci>a</ci></condition></case>"
                    "</case-set></definition>",
                    "<0 (case-set (case (condition",
                    "unexpected child element of <condition>: ci\n"},
        FailureCase{"<definition><math><ci/></math></definition>", "<0 ",
                    "missing body of <ci>\n"},
        FailureCase{"<definition><case-set><case><condition><math><ci>a\nb</ci></math>"
                    "</condition></case></case-set></definition>",
                    "<0 (case-set (case (condition ", "line feed in body of <ci>\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      return testing_support::CaseName(info.index, std::string(info.param.err));
    });

TEST(DefinitionDumperTest, MalformedDocumentReturnsReaderStatus) {
  EXPECT_EQ(Dump("<definition><case-set><case></case-set></definition>").status, -1);
}

TEST(DefinitionDumperTest, BoundsCaseSetNesting) {
  auto nested = [](int levels) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<definition><case-set><case>";
    // The innermost math nested as deep as allowed too: the deepest stack the dumpers use.
    xml += "<definition><math>";
    for (int i = 1; i < mathml::kMaxDepth; ++i) xml += "<apply><minus/>";
    xml += "<ci>x</ci>";
    for (int i = 1; i < mathml::kMaxDepth; ++i) xml += "</apply>";
    xml += "</math></definition>";
    for (int i = 0; i < levels; ++i) xml += "</case></case-set></definition>";
    return xml;
  };
  // The XML reader itself allows such depths only with XML_PARSE_HUGE.
  Outcome deep = Dump(nested(phml::kMaxDefinitionLevel), XML_PARSE_HUGE);
  EXPECT_EQ(deep.status, 0) << deep.err;
  EXPECT_NE(deep.text.find(" %x" + std::string(mathml::kMaxDepth - 1, ')') + ">1000"),
            std::string::npos);
  Outcome too_deep = Dump(nested(phml::kMaxDefinitionLevel + 1), XML_PARSE_HUGE);
  EXPECT_EQ(too_deep.status, -2);
  EXPECT_EQ(too_deep.err, "definitions nested deeper than 1000 levels of <case-set>\n");
}

}  // namespace
