// Physical quantities loaded by ostrel-phml: for each element family the rows written with
// their math text, and each failure with its message and status.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>

#include "database.h"
#include "support/case_name.h"
#include "support/load.h"
#include "support/model_db.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// The rows of the quantity tables.
std::string DumpRows(const std::string& db_file) {
  // Lines follow this list of tables, not the order of loading, so an expected text puts its pqs
  // lines first and then those of ivs, impls and so on. A table without rows adds no line: a load
  // that wrote nothing gives an empty string.
  return testing_support::DumpTables(
      db_file, {"pqs", "ivs", "impls", "refports", "refts", "extras", "bridges"});
}

// Loads a document whose one module holds body after its property (or before it).
Result Load(const Sandbox& box, const std::string& body, bool before_property = false) {
  // A quantity needs its module's <property> read before it, so the property is kept apart from
  // body and goes first unless a test asks for the wrong order.
  std::string property = "<property><name>m</name></property>\n";
  // body goes in as it stands, unescaped and unchecked, so a test can pass several siblings, raw
  // control characters or unclosed elements. The module id is fixed because expected messages
  // quote it.
  return testing_support::LoadModel(
      box, std::string("<?xml version=\"1.0\"?>\n<phml>\n<module-set>\n"
                       "<module module-id=\"000000a1-0000-4000-8000-000000000001\" "
                       "type=\"functional-unit\">\n") +
               (before_property ? body + property : property + body) +
               "\n</module>\n</module-set>\n</phml>\n");
}

struct RowCase {
  std::string title;
  // One body may hold several siblings. Where a <name> or <value-type> is repeated the last one
  // counts: the names old and y with the units 1 and 2 give 'y' and 2.
  std::string body;
  // One line for each row, the table's name and then its values, with text in quotes and NULL
  // bare. A pqs line has a letter for the type, such as 'x' for state and 'v' for
  // variable-parameter, then the physical-quantity-id, unit, name and max-delay.
  std::string rows;
  std::string err;  // warnings
};

// A case as failure messages and test lists show it.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.title; }

class PqRowsTest : public testing::TestWithParam<RowCase> {};

TEST_P(PqRowsTest, WritesRows) {
  // A sandbox for each case keeps the rows of one case out of the next, so the row numbers in the
  // expected texts start at 1.
  Sandbox box;
  Result result = Load(box, GetParam().body);
  // Warnings don't change the status: the case of the empty max-delay expects 0 together with a
  // line on stderr.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, GetParam().err);
  // The comparison also proves absence: a connector of type reaction leaves NULL as the last value
  // of its bridges line, an extra-implementation of type multiple-input-assignment gives no extras
  // line, and an <initial-value> definition of type assign gives no ivs line.
  EXPECT_EQ(DumpRows(box.Path("modeldb")), GetParam().rows);
}

// Loads as " (eq %x 1)". It is an array and not a literal, so a body takes it in with
// std::string(kEq) and +, which is why RowCase holds std::string.
const char kEq[] = "<math><apply><eq/><ci>x</ci><cn>1</cn></apply></math>";

// The first number in ivs, impls, refports, refts, extras and bridges is the row of the quantity,
// not its physical-quantity-id: the quantity with id 4 is the first row, and its math is under 1.
// There the second implementation replaces the first, so %lost is gone, while the two definitions
// within it append to ' %a %b'. The skipped kinds hold an empty <ci>, an id of 0 and no id at all,
// each of which fails in a quantity that is loaded, so the skip must come before those checks.
INSTANTIATE_TEST_SUITE_P(
    Families, PqRowsTest,
    testing::Values(
        RowCase{"state with every part",
                "<physical-quantity type=\"state\" physical-quantity-id=\"1\" extra=\"ignored\">"
                " <name>x</name> <max-delay>2.5</max-delay>"
                " <value-type-set><value-type unit-id=\"7\" precision=\"double\">"
                "<dimension type=\"scalar\"/></value-type></value-type-set>"
                " <initial-value><definition type=\"ae\" format=\"mathml\">"
                "<math><apply><eq/><ci>x</ci><cn>1</cn></apply></math></definition>"
                "</initial-value>"
                " <implementation><definition type=\"ode\" format=\"mathml\"><math><apply><eq/>"
                "<apply><diff/><bvar><ci>time</ci></bvar><ci>x</ci></apply><ci>k</ci></apply>"
                "</math></definition>"
                "<extra-implementation order=\"before\"><definition format=\"mathml\">"
                "<math><apply><eq/><ci>x</ci><cn>0</cn></apply></math></definition>"
                "</extra-implementation></implementation>"
                "</physical-quantity>",
                "pqs: 1|'x'|1|7|'x'|'2.5'\n"
                "ivs: 1|' (eq %x 1)'\n"
                "impls: 1|' (eq (diff (bvar %time) %x) %k)'\n"
                "extras: 1|'before'|' (eq %x 0)'\n",
                ""},
        RowCase{"token text keeps its line breaks",
                "<physical-quantity type=\"state\" physical-quantity-id=\"1\"><name>x</name>"
                "<implementation><definition><math><apply><eq/><ci>x</ci><cn>\n  1.5\n</cn>"
                "</apply></math></definition></implementation></physical-quantity>",
                "pqs: 1|'x'|1|NULL|'x'|NULL\n"
                "impls: 1|' (eq %x \n  1.5\n)'\n",
                ""},
        RowCase{"skipped kinds give no row",
                "<physical-quantity type=\"func-expression\" physical-quantity-id=\"1\">"
                "<name>f</name><implementation><definition>"
                "<math><ci/></math></definition></implementation></physical-quantity>"
                "<physical-quantity type=\"nominal\" physical-quantity-id=\"0\"/>"
                "<physical-quantity type=\"morphology\"/>"
                "<physical-quantity type=\"variable-parameter\" physical-quantity-id=\"2\">"
                "<name>a b</name></physical-quantity>",
                "pqs: 1|'v'|2|NULL|'a b'|NULL\n", ""},
        RowCase{"time-series and port references",
                "<port port-id=\"2\" direction=\"out\" ref-physical-quantity-id=\"2\"/>"
                "<physical-quantity type=\"timeseries\" physical-quantity-id=\"1\"><name>t</name>"
                "<implementation><definition type=\"assign\" format=\"reference\">"
                "<reference timeseries-id=\"3\" element-id=\"c\"/></definition>"
                "</implementation></physical-quantity>"
                "<physical-quantity type=\"static-parameter\" physical-quantity-id=\"2\">"
                "<name>p</name><implementation><definition type=\"assign\" format=\"reference\">"
                "<note><reference port-id=\"1\"/></note><reference port-id=\"2\"/>"
                "</definition></implementation></physical-quantity>",
                "pqs: 1|'t'|1|NULL|'t'|NULL\n"
                "pqs: 1|'s'|2|NULL|'p'|NULL\n"
                "refports: 2|2\n"
                "refts: 1|3|'c'\n",
                ""},
        RowCase{"definitions append, the last implementation counts",
                "<physical-quantity type=\"state\" physical-quantity-id=\"4\"><name>x</name>"
                "<implementation><definition><math><ci>lost</ci></math></definition>"
                "</implementation>"
                "<implementation><definition type=\"ae\"><math><ci>a</ci></math></definition>"
                "<definition type=\"assign\" format=\"mathml\"><math><ci>b</ci></math>"
                "</definition></implementation>"
                "<initial-value><definition type=\"assign\" format=\"mathml\">" +
                    std::string(kEq) +
                    "</definition></initial-value></physical-quantity>",
                "pqs: 1|'x'|4|NULL|'x'|NULL\n"
                "impls: 1|' %a %b'\n",
                ""},
        RowCase{"case sets and the last repeated child",
                "<physical-quantity type=\"state\" physical-quantity-id=\"1\"><name>old</name>"
                "<name>y</name><value-type-set><value-type unit-id=\"1\"/>"
                "<value-type unit-id=\"2\"/></value-type-set>"
                "<implementation><definition><case-set><case><condition format=\"mathml\">"
                "<math><apply><lt/><ci>x</ci><cn>0</cn></apply></math></condition>"
                "<definition><math><apply><eq/><ci>y</ci><cn>1</cn></apply></math></definition>"
                "</case><case><definition type=\"loop\"><math><ci>z</ci></math></definition>"
                "<definition><math><apply><eq/><ci>y</ci><cn>2</cn></apply></math></definition>"
                "</case></case-set></definition></implementation></physical-quantity>",
                "pqs: 1|'x'|1|2|'y'|NULL\n"
                "impls: 1|' (case-set (case (condition (lt %x 0)) (eq %y 1)) (case (eq %y 2)))'\n",
                ""},
        RowCase{"bridges",
                "<physical-quantity type=\"variable-parameter\" physical-quantity-id=\"1\">"
                "<name>s</name><implementation>"
                "<definition type=\"assign\" sub-type=\"bridge\"><math><ci/></math></definition>"
                "<bridge type=\"sbml\" sub-type=\"species\" direction=\"get\">"
                "<connector type=\"species\">S1</connector></bridge>"
                "</implementation></physical-quantity>"
                "<physical-quantity type=\"variable-parameter\" physical-quantity-id=\"2\">"
                "<name>k</name><implementation>"
                "<bridge sub-type=\"parameter\" direction=\"set\">"
                "<connector type=\"reaction\">R1</connector></bridge>"
                "</implementation></physical-quantity>",
                "pqs: 1|'v'|1|NULL|'s'|NULL\n"
                "pqs: 1|'v'|2|NULL|'k'|NULL\n"
                "bridges: 1|'get'|'species'|'S1'\n"
                "bridges: 2|'set'|'parameter'|NULL\n",
                ""},
        RowCase{"extra implementations",
                "<physical-quantity type=\"state\" physical-quantity-id=\"1\"><name>x</name>"
                "<implementation><extra-implementation type=\"other\" order=\"after\">"
                "<definition>" + std::string(kEq) + "</definition></extra-implementation>"
                "</implementation></physical-quantity>"
                "<physical-quantity type=\"state\" physical-quantity-id=\"2\"><name>y</name>"
                "<implementation><extra-implementation type=\"multiple-input-assignment\">"
                "<definition>" + std::string(kEq) + "</definition></extra-implementation>"
                "</implementation></physical-quantity>",
                "pqs: 1|'x'|1|NULL|'x'|NULL\n"
                "pqs: 1|'x'|2|NULL|'y'|NULL\n"
                "extras: 1|'after'|' (eq %x 1)'\n",
                ""},
        RowCase{"an empty max-delay is a warning",
                "<physical-quantity type=\"state\" physical-quantity-id=\"1\"><name>x</name>"
                "<max-delay/></physical-quantity>",
                "pqs: 1|'x'|1|NULL|'x'|NULL\n",
                "empty max-delay of a physical-quantity in module 000000a1-0000-4000-8000-000000000001\n"}),
    [](const testing::TestParamInfo<RowCase>& info) {
      // GoogleTest wants unique names of letters, digits and underscores, while titles hold spaces
      // and commas, so the name is built from index and title and not taken from the title alone.
      return testing_support::CaseName(info.index, info.param.title);
    });

// Both members point to string literals, which the macros below build by joining, so the pointers
// stay valid for the whole run.
struct FailureCase {
  const char* body;
  const char* err;
};

// A case as failure messages and test lists show it.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.body));
}

// A fixture has one parameter type, so failures need a class apart from PqRowsTest.
class PqFailureTest : public testing::TestWithParam<FailureCase> {};

// Every failure ends the program with status 1 before the commit: no row survives.
TEST_P(PqFailureTest, FailsWithMessage) {
  Sandbox box;
  // With the default order the property goes first, so the failure comes from the quantity and not
  // from a module that is not saved yet.
  Result result = Load(box, GetParam().body);
  EXPECT_EQ(result.status, 1);
  // The whole of stderr is compared. An empty order expects two lines, one for the empty value and
  // one for the missing order, because an empty value counts as none.
  EXPECT_EQ(result.err, GetParam().err);
  // The fault often lies deep inside a quantity whose type, id and name were already good, as in
  // STATE, so an empty dump shows that nothing read before the fault was kept.
  EXPECT_EQ(DumpRows(box.Path("modeldb")), "");
}

// Joins by placing string literals side by side, so both arguments must be literals: a variable
// such as kEq would not compile here. Commas inside the quotes don't split the arguments.
#define PQ(attributes, content) \
  "<physical-quantity " attributes ">" content "</physical-quantity>"
// A complete quantity, named x with id 1, so that content is the one thing at fault. The name
// comes first and shows up in messages that quote it, as in "order of <extra-implementation> of
// x".
#define STATE(content) PQ("type=\"state\" physical-quantity-id=\"1\"", "<name>x</name>" content)
// Puts content under the valid quantity of STATE; the nesting works because each macro expands to
// adjacent literals.
#define IMPL(content) STATE("<implementation>" content "</implementation>")
// For example, an attributes text of direction="get" with empty content gives the state quantity x
// an <implementation> with a bridge that lacks nothing but its sub-type, which is then the one
// fault reported.
#define BRIDGE(attributes, content) IMPL("<bridge " attributes ">" content "</bridge>")

// Names and max-delay are held to stricter characters than token text: a tab or the bytes \xc3\xa9
// in a name and a line feed in max-delay fail here, while the space in "a b" and the line breaks
// inside <cn> load in the cases above. The message for a missing id can't say which quantity it
// means; those for a missing type or <name> end in the module and id, such as :3. A connector of
// type parameter under sub-type species is a mismatch, while type rule is unknown.
INSTANTIATE_TEST_SUITE_P(
    Messages, PqFailureTest,
    testing::Values(
        FailureCase{PQ("type=\"state\" physical-quantity-id=\"0\"", "<name>x</name>"),
                    "invalid physical-quantity-id of <physical-quantity>: 0\n"},
        FailureCase{PQ("physical-quantity-id=\"x1\" type=\"state\"", "<name>x</name>"),
                    "invalid physical-quantity-id of <physical-quantity>: x1\n"},
        FailureCase{PQ("type=\"States\" physical-quantity-id=\"1\"", "<name>x</name>"),
                    "unknown type fo <physical-quantity>: States\n"},
        FailureCase{PQ("type=\"state\"", "<name>x</name>"),
                    "missing physical-quantity-id of <physical-quantity>\n"},
        FailureCase{PQ("physical-quantity-id=\"3\"", "<name>x</name>"),
                    "missing type of <physical-quantity>: 000000a1-0000-4000-8000-000000000001:3\n"},
        FailureCase{PQ("type=\"state\" physical-quantity-id=\"3\"", ""),
                    "missing <name> of <physical-quantity>: 000000a1-0000-4000-8000-000000000001:3\n"},
        FailureCase{PQ("type=\"state\" physical-quantity-id=\"3\"", "<name/>"),
                    "empty name of a physical-quantity in module 000000a1-0000-4000-8000-000000000001\n"},
        FailureCase{PQ("type=\"state\" physical-quantity-id=\"3\"", "<name>a\tb</name>"),
                    "a physical-quantity's name in 000000a1-0000-4000-8000-000000000001 contains invalid character: \"a\tb\"\n"},
        FailureCase{PQ("type=\"state\" physical-quantity-id=\"3\"", "<name>\xc3\xa9</name>"),
                    "a physical-quantity's name in 000000a1-0000-4000-8000-000000000001 contains invalid character: \"\xc3\xa9\"\n"},
        FailureCase{STATE("<max-delay>1\n</max-delay>"),
                    "max-delay in 000000a1-0000-4000-8000-000000000001 contains invalid character: \"1\n\"\n"},
        FailureCase{STATE("<value-type-set/>"), "missing <value-type>\n"},
        FailureCase{STATE("<value-type-set><unit/></value-type-set>"),
                    "unknown child of <value-type-set>: unit\n"},
        FailureCase{STATE("<value-type-set><value-type precision=\"double\"/></value-type-set>"),
                    "missing unit-id of <value-type>\n"},
        FailureCase{STATE("<initial-value><math/></initial-value>"),
                    "unknown child element of <initial-value>: math\n"},
        FailureCase{STATE("<initial-value><definition><math><ci/></math></definition>"
                          "</initial-value>"),
                    "missing body of <ci>\n"},
        FailureCase{IMPL("<definition><math><ci>a</ci><ci>b</ci></math></definition>"),
                    "two or more elements in <math>\n"},
        FailureCase{IMPL("<definition type=\"assign\" format=\"reference\">"
                         "<reference port-id=\"p\"/></definition>"),
                    "invalid port-id of <reference>: p\n"},
        FailureCase{IMPL("<definition type=\"assign\" format=\"reference\">"
                         "<reference timeseries-id=\"-1\"/></definition>"),
                    "invalid timeseries-id of <reference>: -1\n"},
        FailureCase{IMPL("<definition type=\"assign\" format=\"reference\">"
                         "<reference port-id=\"1\" column=\"2\"/></definition>"),
                    "unknown attribute of <reference>: column\n"},
        FailureCase{IMPL("<extra-implementation order=\"\"/>"),
                    "empty value of order of <extra-implementation> of x in 000000a1-0000-4000-8000-000000000001\n"
                    "missing order of <extra-implementation>\n"},
        FailureCase{IMPL("<extra-implementation order=\"during\"/>"),
                    "unknown value of order: during\n"},
        FailureCase{IMPL("<extra-implementation order=\"after\" when=\"now\"/>"),
                    "unknown attribute of <extra-implementation>: when\n"},
        FailureCase{IMPL("<extra-implementation><definition/></extra-implementation>"),
                    "missing order of <extra-implementation>\n"},
        FailureCase{IMPL("<extra-implementation order=\"after\"><math/></extra-implementation>"),
                    "unknown child element of <extra-implementation>: math\n"},
        FailureCase{BRIDGE("type=\"cellml\" sub-type=\"species\" direction=\"get\"", ""),
                    "unknown type of <bridge>: cellml\n"},
        FailureCase{BRIDGE("sub-type=\"compartment\" direction=\"get\"", ""),
                    "unknown sub-type of <bridge>: compartment\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"both\"", ""),
                    "unknown direction of <bridge>: both\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\" model=\"a\"", ""),
                    "unknown attribute of <bridge>: model\n"},
        FailureCase{BRIDGE("direction=\"get\"", ""), "missing sub-type of <bridge>\n"},
        FailureCase{BRIDGE("sub-type=\"species\"", ""), "missing direction of <bridge>\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\"", "<species/>"),
                    "unknown child element of <bridge>: species\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\"",
                           "<connector type=\"parameter\">k</connector>"),
                    "mismatch between bridge's sub-type and connector's type\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\"",
                           "<connector type=\"rule\">k</connector>"),
                    "unknown type of <connector>: rule\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\"",
                           "<connector name=\"k\">k</connector>"),
                    "unknown attribute of <connector>: name\n"},
        FailureCase{BRIDGE("sub-type=\"species\" direction=\"get\"",
                           "<connector type=\"species\"/>"),
                    "missing body of <connector>\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      // The message labels the test here, since the bodies are long markup that begins alike; the
      // index goes in to tell similar labels apart.
      return testing_support::CaseName(info.index, info.param.err);
    });

TEST(PqTest, QuantityBeforeTheModulesPropertyFails) {
  Sandbox box;
  // STATE("") is valid by itself, and true puts it ahead of <property>, which leaves the order as
  // the one fault.
  Result result = Load(box, STATE(""), true);
  EXPECT_EQ(result.status, 1);
  // The loader doesn't hold the quantity back until the property arrives: it fails with the id of
  // the module.
  EXPECT_EQ(result.err, "module is not saved yet: 000000a1-0000-4000-8000-000000000001\n");
}

TEST(PqTest, MalformedQuantityFailsWithoutRows) {
  Sandbox box;
  // <implementation> and <physical-quantity> stay open, so the </module> that Load adds doesn't
  // match and the XML is not well-formed. The module's property and the quantity's name come
  // before the break.
  Result result = Load(box, "<physical-quantity type=\"state\" physical-quantity-id=\"1\">"
                            "<name>x</name><implementation>");
  EXPECT_EQ(result.status, 1);
  // Unlike the cases above, any message will do, so the test doesn't depend on the wording of XML
  // syntax errors.
  EXPECT_NE(result.err, "");
  EXPECT_EQ(DumpRows(box.Path("modeldb")), "");
}

}  // namespace
