// ostrel-impl, ostrel-extra and ostrel-iv on a model document with every kind of quantity,
// module and child they tell apart, and on small documents that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Runs the three extractors and compares exit status, standard output and standard error with
// exact texts. SelectedDefinitions reads a fixture document through a model database; most other
// tests wrap a fragment with Module, Impl or PqWith and pass it on standard input. An expected
// output line is the module's id, a space and the definition as an S-expression with % before each
// name.
const std::string kA = "aaaaaaaa-0000-4000-8000-000000000001";
const std::string kOde = kA + " (eq (diff (bvar %time) %x) (times (minus %k) %x))\n";
const std::string kStatic = kA + " (eq %k 0.5)\n";
const std::string kCases =
    kA + " (case-set (case (condition (lt %x 1)) (eq %y 1)) (case (eq %y %x)))\n";
// An empty math element still yields a line, with the id alone and no space after it.
const std::string kEmptyMath = kA + "\n";
// Expected from ostrel-impl under every selection below, so the type options do not filter it out.
// The module id is printed as it stands, without being checked for the form of a UUID.
const std::string kUntyped = "Not-A-UUID (eq %u 5)\n";

TEST(Extractors, SelectedDefinitions) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The first argument is the program. Without options ostrel-impl and ostrel-extra print
  // everything they know; giving an option narrows the output to the types or orders named, and
  // several options add up, as with -x and --variable-parameter. The selected lines keep the order
  // of the document.
  const Case cases[] = {
      {{"ostrel-impl", "model"}, kOde + kStatic + kCases + kEmptyMath + kUntyped},
      {{"ostrel-impl", "-s", "model"}, kStatic + kEmptyMath + kUntyped},
      {{"ostrel-impl", "-x", "--variable-parameter", "model"}, kOde + kCases + kUntyped},
      {{"ostrel-impl", "--input", "model", "--state"}, kOde + kUntyped},
      {{"ostrel-iv", "model"}, kA + " 1\nNot-A-UUID 5\n"},
      {{"ostrel-extra", "model"}, kA + " (eq %x 0)\n" + kA + " (eq %x 2)\n"},
      {{"ostrel-extra", "-a", "model"}, kA + " (eq %x 0)\n"},
      {{"ostrel-extra", "--before", "model"}, kA + " (eq %x 2)\n"},
  };
  Sandbox box;
  box.CopyFixture("prep/extract.phml", "extract.phml");
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "extract.phml"), 1);
  for (const Case& c : cases) {
    // Drops the program name. The messages below use args[1], so a case needs at least one
    // argument.
    std::vector<std::string> args(c.args.begin() + 1, c.args.end());
    Result r = box.Run(c.args[0], args);
    EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1] << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
  }
  // Without PATH the document comes from standard input.
  Result r = box.Run("ostrel-iv", {}, box.Read("extract.phml"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kA + " 1\nNot-A-UUID 5\n");
}

// A one-module document around the given physical quantities.
std::string Module(const std::string& quantities) {
  // The fragment is inserted unescaped, which lets the cases below pass in unknown elements and
  // bad attributes.
  return "<insilico-model><module-set><module module-id=\"" + kA + "\">" + quantities +
         "</module></module-set></insilico-model>";
}

// Puts the children inside an implementation element; the type is a parameter because the
// extractors select by it and reject unknown ones.
std::string Impl(const std::string& children, const std::string& type = "state") {
  return "<physical-quantity physical-quantity-id=\"1\" type=\"" + type +
         "\"><implementation>" + children + "</implementation></physical-quantity>";
}

// Puts the children directly under the quantity, where initial-value belongs and where Impl cannot
// place them.
std::string PqWith(const std::string& children) {
  return "<physical-quantity physical-quantity-id=\"1\" type=\"state\">" + children +
         "</physical-quantity>";
}

// Printed by ostrel-impl as "(eq %a 1)".
const char kDefinition[] =
    "<definition type=\"ae\" format=\"mathml\"><math><apply><eq/><ci>a</ci><cn>1</cn></apply>"
    "</math></definition>";

// Each document must end with status 1 and a one-line message. The out column matters as much as
// err: extractors print while they walk the document, so what precedes the fault has already been
// written.
TEST(Extractors, Failures) {
  struct Case {
    std::string program;
    std::string document;
    std::string err;
    std::string out;  // what was printed before the failure
  };
  // Only the opening tag; the case that uses it adds the child and the closing tag.
  const std::string extra = "<extra-implementation order=\"after\">";
  // An empty order counts as missing, whereas an unrecognised one is quoted back. A quantity id of
  // 0 is as invalid as one that is not a number. With kDefinition followed by an unknown child,
  // the definition's complete line comes out before the error.
  const Case cases[] = {
      {"ostrel-impl", "<insilico-model><module-set><unit-set/></module-set></insilico-model>",
       "unknown child of <module-set>: unit-set\n", ""},
      {"ostrel-iv", "<insilico-model><module-set><module/></module-set></insilico-model>",
       "missing module-id of <module>\n", ""},
      {"ostrel-impl", Module("<physical-quantity physical-quantity-id=\"0\"/>"),
       "invalid physical-quantity-id of <physical-quantity>: 0\n", ""},
      {"ostrel-extra", Module("<physical-quantity physical-quantity-id=\"abc\"/>"),
       "invalid physical-quantity-id of <physical-quantity>: abc\n", ""},
      {"ostrel-iv", Module("<physical-quantity type=\"state\"/>"),
       "missing physical-quantity-id of <physical-quantity>\n", ""},
      {"ostrel-impl", Module(Impl("", "constant")), "unknown type fo <physical-quantity>: constant\n",
       ""},
      {"ostrel-impl", Module(Impl(std::string(kDefinition) + "<note/>")),
       "unknown child element of <implementation>: note\n", kA + " (eq %a 1)\n"},
      {"ostrel-extra", Module(Impl("<note/>")), "unknown child element of <implementation>: note\n",
       ""},
      {"ostrel-iv",
       Module("<physical-quantity physical-quantity-id=\"1\"><initial-value><math/>"
              "</initial-value></physical-quantity>"),
       "unknown child element of <initial-value>: math\n", ""},
      {"ostrel-extra", Module(Impl("<extra-implementation order=\"sideways\"/>")),
       "unknown value of order: sideways\n", ""},
      {"ostrel-extra", Module(Impl("<extra-implementation order=\"\"/>")),
       "missing order of <extra-implementation>\n", ""},
      {"ostrel-extra", Module(Impl("<extra-implementation/>")),
       "missing order of <extra-implementation>\n", ""},
      {"ostrel-extra", Module(Impl("<extra-implementation order=\"after\" when=\"now\"/>")),
       "unknown attribute of <extra-implementation>: when\n", ""},
      {"ostrel-extra", Module(Impl(extra + "<math/></extra-implementation>")),
       "unknown child element of <extra-implementation>: math\n", ""},
      // The failing definition's line stays as far as it was printed, without its newline.
      {"ostrel-impl",
       Module(Impl("<definition><math><apply><eq/><ci>a</ci></apply><cn>1</cn></math>"
                   "</definition>")),
       "two or more elements in <math>\n", kA + " (eq %a) 1"},
  };
  for (const Case& c : cases) {
    // With no arguments the program reads the document from standard input.
    Result r = testing_support::RunProgram(c.program, {}, {}, c.document);
    EXPECT_EQ(r.status, 1) << c.document;
    EXPECT_EQ(r.err, c.err) << c.document;
    EXPECT_EQ(r.out, c.out) << c.document;
  }
}

// A token's text becomes part of a statement line: a line feed in it would split the line and
// fails with one line in every extractor, after what was printed before; a carriage return,
// which statement text skips, passes.
TEST(Extractors, LineFeedInATokenFails) {
  // The number is surrounded by line feeds, as an indented document might have it.
  const std::string lf = "<definition><math><apply><eq/><ci>a</ci><cn>\n1.5\n</cn></apply></math>"
                         "</definition>";
  // The carriage return is written as a character reference because an XML parser turns a literal
  // one into a line feed, which would make this the failing case.
  const std::string cr = "<definition><math><apply><eq/><ci>a&#13;</ci><cn>1.5</cn></apply>"
                         "</math></definition>";
  struct Case {
    std::string program;
    std::string document;
    int status;
    std::string out;
    std::string err;
  };
  // The three failing outputs stop after "(eq %a ", so the operator, the first operand and the
  // separator were printed but nothing of the offending token. In the last case the carriage
  // return stays in the printed name.
  const Case cases[] = {
      {"ostrel-impl", Module(Impl(lf)), 1, kA + " (eq %a ", "line feed in body of <cn>\n"},
      {"ostrel-extra", Module(Impl("<extra-implementation order=\"after\">" + lf +
                                   "</extra-implementation>")),
       1, kA + " (eq %a ", "line feed in body of <cn>\n"},
      {"ostrel-iv", Module(PqWith("<initial-value>" + lf + "</initial-value>")), 1,
       kA + " (eq %a ", "line feed in body of <cn>\n"},
      {"ostrel-impl", Module(Impl(cr)), 0, kA + " (eq %a\r 1.5)\n", ""},
  };
  for (const Case& c : cases) {
    Result r = testing_support::RunProgram(c.program, {}, {}, c.document);
    EXPECT_EQ(r.status, c.status) << c.program;
    EXPECT_EQ(r.out, c.out) << c.program;
    EXPECT_EQ(r.err, c.err) << c.program;
  }
}

// Each document has something the extractor would reject or nothing to extract. Success with empty
// output proves that unselected parts are passed over without being examined: the bogus elements
// would otherwise end in an unknown child error.
TEST(Extractors, SkipsWhatIsNotSelected) {
  struct Case {
    std::string program;
    std::string document;
  };
  // An option is written behind the program name, separated by one space. A timeseries quantity's
  // initial value is ignored by ostrel-iv, and a model without modules, or even without a
  // module-set, is no error.
  const Case cases[] = {
      // -a skips an extra implementation of order before without complaint.
      {"ostrel-extra -a", Module(Impl("<extra-implementation order=\"before\"><bogus/>"
                                      "</extra-implementation>"))},
      {"ostrel-impl -s", Module(Impl("<bogus/>", "state"))},
      {"ostrel-iv", Module("<physical-quantity physical-quantity-id=\"1\" type=\"timeseries\">"
                           "<initial-value><bogus/></initial-value></physical-quantity>")},
      {"ostrel-impl", "<insilico-model><module-set/></insilico-model>"},
      {"ostrel-impl", "<insilico-model/>"},
  };
  for (const Case& c : cases) {
    // Without a space find returns npos and substr keeps the whole string. "ostrel-extra -a"
    // splits into the 12 characters of the name and, from position 13, "-a".
    std::string program = c.program.substr(0, c.program.find(' '));
    std::vector<std::string> args;
    // Everything after the space becomes a single argument, so a case can hold just one option.
    if (program != c.program) args.push_back(c.program.substr(program.size() + 1));
    Result r = testing_support::RunProgram(program, args, {}, c.document);
    EXPECT_EQ(r.status, 0) << c.document << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
}

// The options table of each extractor (the usage answers are in the shared usage table).
TEST(Extractors, CommandLine) {
  // The options table lists the input, the program's options, then help.
  Result r = testing_support::RunProgram("ostrel-impl", {"-h"});
  // Help is expected on standard error, where it cannot mix with extracted statements.
  EXPECT_EQ(r.err,
            "usage: ostrel-impl [OPTIONS] [PATH]\noptions:\n"
            "  --input arg                  Input file name\n"
            "  -x [ --state ]               Include PQs of type state\n"
            "  -v [ --variable-parameter ]  Include PQs of type variable-parameter\n"
            "  -s [ --static-parameter ]    Include PQS of type static-parameter\n"
            "  -h [ --help ]                Show this message\n");
  r = testing_support::RunProgram("ostrel-extra", {"-h"});
  EXPECT_EQ(r.err,
            "usage: ostrel-extra [PATH]\noptions:\n"
            "  --input arg           Input file name\n"
            "  -a [ --after ]        Include extra-implementations of order after\n"
            "  -b [ --before ]       Include extra-implementations of order before\n"
            "  -h [ --help ]         Show this message\n");

  Sandbox box;
  // Storing the name of a document that does not exist succeeds; the failure comes only when an
  // extractor tries to read it.
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "missing.phml"), 1);
  r = box.Run("ostrel-impl", {"model"});
  EXPECT_EQ(r.status, 1);
  // Searched for instead of compared, as the reader may report more around this line.
  EXPECT_NE(r.err.find("could not read the input\n"), std::string::npos) << r.err;
  r = box.Run("ostrel-iv", {"nodb"});
  EXPECT_EQ(r.status, 1);
  // A malformed document ends with the XML reader's failure, reported on one line.
  r = box.Run("ostrel-impl", {}, Module(kDefinition).substr(0, 60));
  EXPECT_EQ(r.status, 1);
  // Exactly one newline: the parser's usual extra lines, with the source text and a position
  // marker, must not appear.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The message names the source, here standard input, and the line within it.
  EXPECT_EQ(r.err.rfind("standard input:1: parser error : ", 0), 0u) << r.err;
}

}  // namespace
