// The command line of every program: how each answers help, a missing or an extra argument
// and an unknown option, in one table. A new program adds its rows here; the test fails for a
// program of the build that has none.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// How a program's answer reads on standard error.
enum class Answer {
  // Compared for equality, so any further line on standard error fails the case.
  kLine,     // exactly the usage line
  // Compared as a prefix, with the help option sought separately. Options may be added to a
  // program without touching its rows.
  kOptions,  // the usage line, then "options:" and the option table
  // The usage text of such a row is not looked at and stays empty.
  kSilent,   // nothing
  // The expected output is not stored: it comes from a second run without arguments. The status
  // does stand in the row, because the filters differ on empty input: ostrel-rk4 ends with 0 and
  // ostrel-sort with 1.
  kFilter,   // a filter of standard input, whose arguments change nothing: the same status
             // and output as without them
};

// One command line with the answer expected from it. Each row is the parameter of one UsageTest
// case, and the program and arguments together also give that case its name.
struct UsageCase {
  std::string program;
  // The arguments after the program name, in order; an empty list is the bare command. Some rows
  // hold a full set of operands and fail for the value of an option: 4294967296 as a granularity
  // is one more than 32 unsigned bits can hold, and a repeated --status is refused even though
  // each value alone has the right form.
  std::vector<std::string> args;
  // Checked for every kind of answer. Among the rows that expect a usage line, 0 stands for help
  // and 1 for misuse, so the two differ in status although their text is the same.
  int status;
  Answer answer;
  // Kept whole rather than built from the program name, since not every program begins it with
  // "usage: "; ostrel-flow and ostrel-overwrite print the bare command line.
  std::string usage;  // the usage line, without its line feed
};

// The table is a static local, built at the first call and then shared, so it is ready for whoever
// asks first, whatever the order of static initialization. Both the generated cases and the
// coverage test read this one table, which keeps them from drifting apart.
const std::vector<UsageCase>& Cases() {
  using A = Answer;
  // No two rows may have the same program and arguments, because they would give two tests of the
  // same name, which GoogleTest does not allow. Programs differ in whether help or the number of
  // operands is looked at first, and the rows fix this for each: ostrel-nc answers --help with 0
  // despite an extra argument, while ostrel-store answers -h alone with 1 because its five
  // operands are missing. When a program's usage line changes, all of its rows have to change with
  // it.
  static const std::vector<UsageCase> cases = {
      // Model database loader.
      {"ostrel-phml", {"-h"}, 0, A::kLine, "usage: ostrel-phml DB"},
      {"ostrel-phml", {"--help"}, 0, A::kLine, "usage: ostrel-phml DB"},
      {"ostrel-phml", {}, 1, A::kLine, "usage: ostrel-phml DB"},
      {"ostrel-phml", {"a", "b"}, 1, A::kLine, "usage: ostrel-phml DB"},
      // Model preparation.
      {"ostrel-file", {"-h"}, 0, A::kOptions, "usage: ostrel-file [OPTIONS] [PATH]"},
      {"ostrel-file", {"-q"}, 1, A::kOptions, "usage: ostrel-file [OPTIONS] [PATH]"},
      {"ostrel-file", {"a", "b"}, 1, A::kOptions, "usage: ostrel-file [OPTIONS] [PATH]"},
      {"ostrel-file", {"--input"}, 1, A::kOptions, "usage: ostrel-file [OPTIONS] [PATH]"},
      {"ostrel-concat", {"-h"}, 0, A::kSilent, ""},
      {"ostrel-concat", {"--help"}, 0, A::kSilent, ""},
      {"ostrel-concat", {}, 1, A::kLine, "usage: ostrel-concat INPUT ... OUTPUT"},
      {"ostrel-impl", {"-h"}, 0, A::kOptions, "usage: ostrel-impl [OPTIONS] [PATH]"},
      {"ostrel-impl", {"-q", "model"}, 1, A::kOptions, "usage: ostrel-impl [OPTIONS] [PATH]"},
      {"ostrel-extra", {"--help"}, 0, A::kOptions, "usage: ostrel-extra [PATH]"},
      {"ostrel-extra", {"-x"}, 1, A::kOptions, "usage: ostrel-extra [PATH]"},
      {"ostrel-iv", {"-h"}, 0, A::kOptions, "usage: ostrel-iv [PATH]"},
      {"ostrel-iv", {"a", "b"}, 1, A::kOptions, "usage: ostrel-iv [PATH]"},
      {"ostrel-iv", {"-s"}, 1, A::kOptions, "usage: ostrel-iv [PATH]"},
      {"ostrel-nc", {"-h"}, 0, A::kLine, "usage: ostrel-nc DB [METHOD]"},
      {"ostrel-nc", {"--help", "extra"}, 0, A::kLine, "usage: ostrel-nc DB [METHOD]"},
      {"ostrel-nc", {}, 1, A::kLine, "usage: ostrel-nc DB [METHOD]"},
      {"ostrel-nc", {"a", "b", "c"}, 1, A::kLine, "usage: ostrel-nc DB [METHOD]"},
      {"ostrel-unit", {"-h"}, 0, A::kLine, "usage: ostrel-unit DB"},
      {"ostrel-unit", {}, 1, A::kLine, "usage: ostrel-unit DB"},
      {"ostrel-unit", {"a", "b"}, 1, A::kLine, "usage: ostrel-unit DB"},
      {"ostrel-tsc", {"-h"}, 0, A::kLine, "usage: ostrel-tsc DB ENTRIES"},
      {"ostrel-tsc", {"--help"}, 0, A::kLine, "usage: ostrel-tsc DB ENTRIES"},
      {"ostrel-tsc", {}, 1, A::kLine, "usage: ostrel-tsc DB ENTRIES"},
      {"ostrel-tsc", {"db"}, 1, A::kLine, "usage: ostrel-tsc DB ENTRIES"},
      {"ostrel-tsc", {"a", "b", "c"}, 1, A::kLine, "usage: ostrel-tsc DB ENTRIES"},
      {"ostrel-singleton", {"--help"}, 0, A::kLine, "usage: ostrel-singleton DB"},
      {"ostrel-singleton", {}, 1, A::kLine, "usage: ostrel-singleton DB"},
      {"ostrel-singleton", {"a", "b"}, 1, A::kLine, "usage: ostrel-singleton DB"},
      {"ostrel-importdumpall", {"--help"}, 0, A::kLine, "usage: ostrel-importdumpall DB"},
      {"ostrel-importdumpall", {}, 1, A::kLine, "usage: ostrel-importdumpall DB"},
      {"ostrel-importdumpall", {"modeldb", "x"}, 1, A::kLine, "usage: ostrel-importdumpall DB"},
      // Help with both operands dumps nothing; help alone, or a missing operand, is a misuse.
      {"ostrel-importdump",
       {"-h", "u", "db"},
       0,
       A::kOptions,
       "usage: ostrel-importdump UUID PATH"},
      {"ostrel-importdump", {"-h"}, 1, A::kOptions, "usage: ostrel-importdump UUID PATH"},
      {"ostrel-importdump", {"u"}, 1, A::kOptions, "usage: ostrel-importdump UUID PATH"},
      {"ostrel-importdump",
       {"u", "db", "extra"},
       1,
       A::kOptions,
       "usage: ostrel-importdump UUID PATH"},
      {"ostrel-sbml", {"-h", "model"}, 0, A::kOptions, "usage: ostrel-sbml PATH"},
      {"ostrel-sbml", {"-h"}, 1, A::kOptions, "usage: ostrel-sbml PATH"},
      {"ostrel-sbml", {}, 1, A::kOptions, "usage: ostrel-sbml PATH"},
      {"ostrel-sbmlenc",
       {"-h"},
       0,
       A::kOptions,
       "usage: ostrel-sbmlenc INPUT NAME VALUE FUNCTION ODE"},
      {"ostrel-sbmlenc", {}, 1, A::kOptions, "usage: ostrel-sbmlenc INPUT NAME VALUE FUNCTION ODE"},
      {"ostrel-sbmlall", {"-h"}, 0, A::kOptions, "usage: ostrel-sbmlall INPUT"},
      {"ostrel-sbmlall", {"a", "b"}, 1, A::kOptions, "usage: ostrel-sbmlall INPUT"},
      {"ostrel-combineall",
       {"-h"},
       0,
       A::kOptions,
       "usage: ostrel-combineall INPUT DB NAME VALUE FUNCTION ODE"},
      {"ostrel-combineall",
       {},
       1,
       A::kOptions,
       "usage: ostrel-combineall INPUT DB NAME VALUE FUNCTION ODE"},
      // Equation compiler.
      {"ostrel-combine",
       {"-h"},
       0,
       A::kOptions,
       "usage: ostrel-combine UUID DB NAME VALUE FUNCTION ODE"},
      {"ostrel-combine",
       {},
       1,
       A::kOptions,
       "usage: ostrel-combine UUID DB NAME VALUE FUNCTION ODE"},
      {"ostrel-rk4", {"-h"}, 0, A::kFilter, ""},
      {"ostrel-euler", {"-h"}, 0, A::kFilter, ""},
      {"ostrel-assign", {"-h"}, 0, A::kFilter, ""},
      {"ostrel-event", {"-h"}, 0, A::kFilter, ""},
      {"ostrel-sort", {"-h"}, 1, A::kFilter, ""},
      {"ostrel-tac", {"-h"}, 1, A::kFilter, ""},
      {"ostrel-bcc", {"-h"}, 1, A::kFilter, ""},
      // State and result-file tools.
      {"ostrel-layout", {"-h"}, 0, A::kOptions, "usage: ostrel-layout DB PQ OUTPUT"},
      {"ostrel-layout", {}, 1, A::kOptions, "usage: ostrel-layout DB PQ OUTPUT"},
      {"ostrel-filter", {"-h"}, 0, A::kOptions, "usage: ostrel-filter DB SPEC LAYOUT OUTPUT"},
      {"ostrel-filter", {}, 1, A::kOptions, "usage: ostrel-filter DB SPEC LAYOUT OUTPUT"},
      {"ostrel-flow", {"-h"}, 0, A::kLine, "ostrel-flow DB LAYOUT"},
      {"ostrel-flow", {}, 1, A::kLine, "ostrel-flow DB LAYOUT"},
      // Help without LAYOUT still answers; a missing LAYOUT is the loader's to report.
      {"ostrel-spec", {"-h"}, 0, A::kOptions, "usage: ostrel-spec LAYOUT"},
      {"ostrel-spec", {"a", "b"}, 1, A::kOptions, "usage: ostrel-spec LAYOUT"},
      {"ostrel-var", {"-h"}, 0, A::kOptions, "usage: ostrel-var LAYOUT"},
      {"ostrel-var", {}, 1, A::kOptions, "usage: ostrel-var LAYOUT"},
      {"ostrel-var", {"a", "b"}, 1, A::kOptions, "usage: ostrel-var LAYOUT"},
      {"ostrel-param", {"--help"}, 0, A::kOptions, "usage: ostrel-param LAYOUT"},
      {"ostrel-param", {}, 1, A::kOptions, "usage: ostrel-param LAYOUT"},
      // Every option is optional, so no argument at all reads standard input.
      {"ostrel-timer", {"-h"}, 0, A::kOptions, "usage: ostrel-timer [OPTIONS]"},
      {"ostrel-timer", {"x"}, 1, A::kOptions, "usage: ostrel-timer [OPTIONS]"},
      {"ostrel-timer", {"1", "2", "3", "in", "more"}, 1, A::kOptions,
       "usage: ostrel-timer [OPTIONS]"},
      {"ostrel-overwrite", {"-h"}, 0, A::kLine, "ostrel-overwrite DB LAYOUT DATA OUTPUT"},
      {"ostrel-overwrite", {"--help"}, 0, A::kLine, "ostrel-overwrite DB LAYOUT DATA OUTPUT"},
      {"ostrel-overwrite", {"db"}, 1, A::kLine, "ostrel-overwrite DB LAYOUT DATA OUTPUT"},
      {"ostrel-overwrite", {}, 1, A::kLine, "ostrel-overwrite DB LAYOUT DATA OUTPUT"},
      // Help alone lacks the paths; with both it writes nothing.
      {"ostrel-isdh", {"-h"}, 1, A::kOptions, "usage: ostrel-isdh FILTER OUTPUT"},
      {"ostrel-isdh", {"-h", "filter", "isdh"}, 0, A::kOptions, "usage: ostrel-isdh FILTER OUTPUT"},
      {"ostrel-isdh", {"filter"}, 1, A::kOptions, "usage: ostrel-isdh FILTER OUTPUT"},
      {"ostrel-cut", {"-h"}, 0, A::kOptions, "usage: ostrel-cut FILTER"},
      {"ostrel-cut", {}, 1, A::kOptions, "usage: ostrel-cut FILTER"},
      {"ostrel-cut", {"a", "b"}, 1, A::kOptions, "usage: ostrel-cut FILTER"},
      {"isdcsv", {"-h"}, 0, A::kOptions, "usage: isdcsv [OPTIONS] [PATH]"},
      {"isdcsv", {"a", "b"}, 1, A::kOptions, "usage: isdcsv [OPTIONS] [PATH]"},
      {"csvisd", {"-h"}, 0, A::kLine, "usage: csvisd INPUT OUTPUT"},
      {"csvisd", {}, 1, A::kLine, "usage: csvisd INPUT OUTPUT"},
      {"isdtrim", {"-h"}, 0, A::kOptions, "usage: isdtrim [OPTIONS] PATH"},
      {"isdtrim", {}, 1, A::kOptions, "usage: isdtrim [OPTIONS] PATH"},
      {"isdcount", {"-h"}, 0, A::kOptions, "usage: isdcount [OPTIONS] [PATH]"},
      {"isdcount", {"a", "b"}, 1, A::kOptions, "usage: isdcount [OPTIONS] [PATH]"},
      {"isdgraph", {"-h"}, 0, A::kOptions, "usage: isdgraph [OPTIONS] PATH"},
      {"isdgraph", {}, 1, A::kOptions, "usage: isdgraph [OPTIONS] PATH"},
      // Every operand is required, also with help.
      {"ostrel-store",
       {"-h", "db", "gl", "gi", "l", "s"},
       0,
       A::kOptions,
       "usage: ostrel-store DB SOURCE_LAYOUT SOURCE_DATA TARGET_LAYOUT TARGET_DATA"},
      {"ostrel-store",
       {"-h"},
       1,
       A::kOptions,
       "usage: ostrel-store DB SOURCE_LAYOUT SOURCE_DATA TARGET_LAYOUT TARGET_DATA"},
      {"ostrel-store",
       {"db", "gl"},
       1,
       A::kOptions,
       "usage: ostrel-store DB SOURCE_LAYOUT SOURCE_DATA TARGET_LAYOUT TARGET_DATA"},
      {"ostrel-store",
       {"db", "gl", "gi", "l", "s", "t"},
       1,
       A::kOptions,
       "usage: ostrel-store DB SOURCE_LAYOUT SOURCE_DATA TARGET_LAYOUT TARGET_DATA"},
      // Simulation engine: help comes before the missing arguments; a granularity has
      // digits only.
      {"ostrel-init", {"-h"}, 0, A::kOptions, "usage: ostrel-init LAYOUT BC FLOW OUTPUT"},
      {"ostrel-init", {"a", "b", "c"}, 1, A::kOptions, "usage: ostrel-init LAYOUT BC FLOW OUTPUT"},
      {"ostrel-init", {"a", "b", "c", "d", "e"}, 1, A::kOptions,
       "usage: ostrel-init LAYOUT BC FLOW OUTPUT"},
      {"ostrel-init", {"--filter", "f", "--filter", "g", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-init LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--help"}, 0, A::kOptions, "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"-h", "a"}, 0, A::kOptions, "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {}, 1, A::kOptions, "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"a", "b", "c", "d", "e"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--bogus", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--granularity=-1", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--granularity", "+2", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--granularity", "4294967296", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--status", "s", "--status", "t", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      {"ostrel-evolve", {"--control", "a", "b", "c", "d"}, 1, A::kOptions,
       "usage: ostrel-evolve LAYOUT BC FLOW OUTPUT"},
      // Jobs and experiments.
      {"ostrel-unitoftime", {"-h"}, 0, A::kOptions, "usage: ostrel-unitoftime [PATH]"},
      {"ostrel-unitoftime", {"a", "b"}, 1, A::kOptions, "usage: ostrel-unitoftime [PATH]"},
      {"ostrel-lands", {"-h"}, 0, A::kOptions, "usage: ostrel-lands NC UNITOFTIME"},
      {"ostrel-lands", {"a", "b", "c"}, 1, A::kOptions, "usage: ostrel-lands NC UNITOFTIME"},
      {"ostrel-loadconfig", {"-h"}, 0, A::kLine, "usage: ostrel-loadconfig MODE"},
      {"ostrel-loadconfig", {}, 1, A::kLine, "usage: ostrel-loadconfig MODE"},
      {"ostrel-taskconfig", {"-h"}, 0, A::kLine, "usage: ostrel-taskconfig MODE CONF"},
      {"ostrel-taskconfig", {}, 1, A::kLine, "usage: ostrel-taskconfig MODE CONF"},
      // The front ends answer exactly one argument; other counts are ignored (their
      // program tests run them).
      {"ostrel-run", {"-h"}, 0, A::kLine, "usage: ostrel-run"},
      {"ostrel-run", {"--help"}, 0, A::kLine, "usage: ostrel-run"},
      {"ostrel-run", {"x"}, 1, A::kLine, "usage: ostrel-run"},
      {"ostrel-open", {"-h"}, 0, A::kLine, "usage: ostrel-open"},
      {"ostrel-open", {"x"}, 1, A::kLine, "usage: ostrel-open"},
      {"ostrel-exec", {"--help"}, 0, A::kLine, "usage: ostrel-exec"},
      {"ostrel-exec", {"x"}, 1, A::kLine, "usage: ostrel-exec"},
      {"ostrel-track", {"--help"}, 0, A::kOptions, "usage: ostrel-track FILTER"},
      {"ostrel-track", {}, 1, A::kOptions, "usage: ostrel-track FILTER"},
      {"ostrel-track", {"a", "b"}, 1, A::kOptions, "usage: ostrel-track FILTER"},
      {"ostrel-sedml", {"-h"}, 0, A::kLine, "usage: ostrel-sedml DB"},
      {"ostrel-sedml", {"--help"}, 0, A::kLine, "usage: ostrel-sedml DB"},
      {"ostrel-sedml", {}, 1, A::kLine, "usage: ostrel-sedml DB"},
      {"ostrel-sedml", {"a", "b"}, 1, A::kLine, "usage: ostrel-sedml DB"},
      {"ostrel-phsp", {"-h"}, 0, A::kLine, "usage: ostrel-phsp DB"},
      {"ostrel-phsp", {}, 1, A::kLine, "usage: ostrel-phsp DB"},
      {"ostrel-phsp", {"a", "b"}, 1, A::kLine, "usage: ostrel-phsp DB"},
      {"ostrel-taskpref", {"-h"}, 0, A::kLine, "usage: ostrel-taskpref ID DB"},
      {"ostrel-taskpref", {"1"}, 1, A::kLine, "usage: ostrel-taskpref ID DB"},
      {"ostrel-taskpref", {"1", "x.db", "y"}, 1, A::kLine, "usage: ostrel-taskpref ID DB"},
      {"ostrel-taskspec", {"--help"}, 0, A::kLine, "usage: ostrel-taskspec ID DB"},
      {"ostrel-taskspec", {}, 1, A::kLine, "usage: ostrel-taskspec ID DB"},
      {"ostrel-taskspec", {"1"}, 1, A::kLine, "usage: ostrel-taskspec ID DB"},
      {"ostrel-form", {"-h"}, 0, A::kLine, "usage: ostrel-form DB"},
      {"ostrel-form", {}, 1, A::kLine, "usage: ostrel-form DB"},
      {"ostrel-enum", {"--help", "x"}, 0, A::kLine, "usage: ostrel-enum DB"},
      {"ostrel-enum", {}, 1, A::kLine, "usage: ostrel-enum DB"},
      {"ostrel-generate", {"-h"}, 0, A::kLine, "usage: ostrel-generate DB"},
      {"ostrel-generate", {}, 1, A::kLine, "usage: ostrel-generate DB"},
  };
  return cases;
}

// A case as failure messages show it: the command line.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.program;
  // Arguments are joined by single blanks and not quoted, which is clear enough because no
  // argument in the table contains a blank. GoogleTest finds PrintTo through the namespace of its
  // argument, so the function has to stay beside UsageCase; without it a failure would show the
  // raw bytes of the row.
  for (const std::string& arg : c.args) *os << ' ' << arg;
}

// Names a case by its program and arguments: ostrel_nc__help_extra.
std::string CaseName(const testing::TestParamInfo<UsageCase>& info) {
  // The name starts with the program, so a test filter can pick out all the rows of one program.
  std::string name = info.param.program;
  // The arguments follow in order, each after an underscore: isdcsv with a and b becomes
  // isdcsv_a_b.
  for (const std::string& arg : info.param.args) name += "_" + arg;
  // Marks the bare command, so ostrel-nc without arguments is ostrel_nc_none and not just the
  // program's name.
  if (info.param.args.empty()) name += "_none";
  // GoogleTest accepts only letters, digits and underscores in such names, so hyphens, equals
  // signs and plus signs all become underscores. Two rows that differ only in those characters
  // would therefore clash, as "+2" and "-2" in the same place would.
  for (char& c : name) {
    // The cast is needed because isalnum is undefined for a negative char other than EOF, and char
    // may be signed.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The fixture has no state; it only ties the tests to the parameter type. Each case makes its own
// sandbox in the test body.
class UsageTest : public testing::TestWithParam<UsageCase> {};

// Runs the row's command once and checks its status, standard output and standard error. The
// checks do not stop at the first mismatch, so a wrong command line shows all its differences in
// one run.
TEST_P(UsageTest, AnswersTheCommandLine) {
  const UsageCase& c = GetParam();
  // A new directory for each case. Operands such as a or db name nothing that exists there, so a
  // usage answer cannot depend on leftover files, and a program that wrongly went on to work would
  // leave its output here.
  Sandbox box;
  Result r = box.Run(c.program, c.args);
  // The error text is added to the message because it usually tells why the status is not the
  // expected one.
  EXPECT_EQ(r.status, c.status) << r.err;
  // Usage goes to standard error even when it was asked for and the status is 0, so standard
  // output must be empty. This matters for programs whose output is piped into another. Only a
  // filter may write here, and then exactly what it writes without arguments.
  EXPECT_EQ(r.out, c.answer == Answer::kFilter ? box.Run(c.program, {}).out : "");
  switch (c.answer) {
    case Answer::kLine:
      EXPECT_EQ(r.err, c.usage + "\n");
      break;
    case Answer::kOptions:
      // With 0 as the start position rfind can match only at the very beginning, so this is a
      // prefix test: it gives 0 on a match and npos otherwise. The line "options:" has to follow
      // the usage line directly, with nothing in between.
      EXPECT_EQ(r.err.rfind(c.usage + "\noptions:\n", 0), 0u) << r.err;
      // Looked for in rows of misuse too, as the option table is expected with every answer of
      // this kind. The blanks and brackets are part of the layout that is compared.
      EXPECT_NE(r.err.find("  -h [ --help ]"), std::string::npos) << r.err;
      break;
    case Answer::kSilent:
      // Silence is required as much as text is elsewhere: a usage line added to ostrel-concat -h
      // would fail here.
      EXPECT_EQ(r.err, "");
      break;
    case Answer::kFilter:
      // The third run of the program, again without arguments. A filter may complain about empty
      // input, as long as it does so in the same words with and without -h. The status of this run
      // is not compared; the row states it.
      EXPECT_EQ(r.err, box.Run(c.program, {}).err);
      break;
  }
}

// Every row becomes a test of its own, so one wrong answer does not hide the others and a single
// command line can be run by name, for example
// EveryProgram/UsageTest.AnswersTheCommandLine/isdcsv_a_b.
INSTANTIATE_TEST_SUITE_P(EveryProgram, UsageTest, testing::ValuesIn(Cases()), CaseName);

// The programs of the build, as it collects them; each has its rows above.
TEST(UsageTable, CoversEveryProgram) {
  // A set, because a program usually has several rows: count below is then 1 for a program with
  // any row and 0 for one without.
  std::set<std::string> covered;
  for (const UsageCase& c : Cases()) covered.insert(c.program);
  const std::vector<std::string> programs = testing_support::Programs();
  // Guards the loop below, which would pass without checking anything if the list of programs came
  // back empty.
  EXPECT_FALSE(programs.empty());
  // Only this direction is checked: each program of the build needs a row, while a row for a
  // program outside the list passes here. The loop goes on after a failure, so one run names all
  // the programs that still lack a row.
  for (const std::string& program : programs)
    EXPECT_EQ(covered.count(program), 1u) << program << " has no row in the usage table";
}

}  // namespace
