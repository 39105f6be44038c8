// The SBML test cases beside the project, each simulated through ostrel-run with RK4 on each
// of its SBML files (Level 2 Version 4, Level 3 Versions 1 and 2) and compared with its
// expected results. One test per case, so that ctest -j runs them side by side.
//
// The run-mode SBML load rule writes "rk4 100 0.01" into conf.txt only when the file is
// missing and has no prerequisites, so the test (the client) writes "rk4 DURATION STEP" in
// the empty job directory first and run.mk appends the request's granularity. The step is
// the case's output interval divided by k, the number of RK4 steps per output interval that
// rk4-steps.tsv lists (1 for the cases it does not list), and the granularity is k.
#include <gtest/gtest.h>
#include <sbml/SBMLTypes.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "cli.pb.h"
#include "number_text.h"
#include "support/isdf_file.h"
#include "support/program.h"

namespace fs = boost::filesystem;
using testing_support::IsdfFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Cases the chain refuses on purpose: a line their run must fail with, and the reason. Their
// runs must fail with that line, so that the list cannot outlive the refusal; a case without a
// line runs to its end with results that differ, and is skipped. Every other case must pass.
struct Refusal {
  const char* message;
  const char* reason;
};
const std::map<std::string, Refusal> kRefused = {
    {"00028", {"not yet support factorial", "ostrel-sbml does not support factorial"}},
    {"00173", {"not yet support factorial", "ostrel-sbml does not support factorial"}},
    {"00269", {"not yet support factorial", "ostrel-sbml does not support factorial"}},
    {"00950", {"not yet support NaN", "ostrel-sbml does not take a NaN value"}},
    {"01813", {"not yet support NaN", "ostrel-sbml does not take a NaN value"}},
    // The engine stops at every value that is not finite.
    {"00955", {"NaN happened at ", "a parameter the results leave out is not finite at time 0"}},
    {"01487", {"NaN happened at ", "a parameter the results leave out is not finite at time 0"}},
    {"01811", {"+Inf happened at ", "a species is infinite"}},
    // Ten steps of 0.1 end at 0.9999999999999999, where the piecewise rule of P20 still
    // takes arctanh of the time.
    {"00959", {nullptr, "the time after ten steps of 0.1 falls short of 1"}},
};

const std::vector<std::string> kPrograms = {
    "ostrel-make",   "ostrel-run",   "ostrel-file",     "ostrel-loadconfig", "ostrel-taskconfig",
    "ostrel-concat", "ostrel-sbml",  "ostrel-sbmlenc",  "ostrel-singleton",  "ostrel-layout",
    "ostrel-assign", "ostrel-rk4",   "ostrel-sort",     "ostrel-tac",        "ostrel-bcc",
    "ostrel-init",   "ostrel-timer", "ostrel-filter",   "ostrel-isdh",       "ostrel-cut",
    "ostrel-evolve"};

std::string CasesDir() { return testing_support::SharedDir("sbml-test-cases"); }

// The case folders' names, ascending; one placeholder when there are none, whose test then
// says where the cases are expected.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::string dir = CasesDir();
  if (!dir.empty()) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (fs::is_directory(e.path()) && name.find_first_not_of("0123456789") == std::string::npos) {
        names.push_back(name);
      }
    }
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none");
  return names;
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream is(text);
  for (std::string item; std::getline(is, item, ',');) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

struct Settings {
  double duration = 0;
  int steps = 0;
  std::vector<std::string> variables, amount, concentration;
  double absolute = 0, relative = 0;
};

Settings ReadSettings(const std::string& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) values[Trim(line.substr(0, colon))] = line.substr(colon + 1);
  }
  Settings s;
  EXPECT_EQ(std::strtod(values["start"].c_str(), nullptr), 0) << path;
  s.duration = std::strtod(values["duration"].c_str(), nullptr);
  s.steps = std::atoi(values["steps"].c_str());
  s.variables = SplitList(values["variables"]);
  s.amount = SplitList(values["amount"]);
  s.concentration = SplitList(values["concentration"]);
  s.absolute = std::strtod(values["absolute"].c_str(), nullptr);
  s.relative = std::strtod(values["relative"].c_str(), nullptr);
  return s;
}

// k of the case: RK4 steps per output interval.
int StepsPerInterval(const std::string& dir, const std::string& name) {
  std::ifstream in(dir + "/rk4-steps.tsv");
  std::string c, k;
  while (in >> c >> k) {
    if (c == name) return std::atoi(k.c_str());
  }
  return 1;
}

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
};

Table ReadCsv(const std::string& path) {
  Table t;
  std::ifstream in(path);
  std::string line;
  if (std::getline(in, line)) t.columns = SplitList(line);
  while (std::getline(in, line)) {
    if (Trim(line).empty()) continue;
    std::vector<double> row;
    std::istringstream is(line);
    for (std::string cell; std::getline(is, cell, ',');) {
      row.push_back(std::strtod(Trim(cell).c_str(), nullptr));  // INF, -INF and NaN too
    }
    t.rows.push_back(row);
  }
  return t;
}

// What the SBML file says of a species: its compartment, and whether the chain holds it as
// a concentration (it has not only substance units and its compartment has dimensions).
struct Species {
  std::string compartment;
  bool concentration;
};

std::map<std::string, Species> ReadSpecies(const std::string& path) {
  std::map<std::string, Species> species;
  std::unique_ptr<SBMLDocument> doc(readSBMLFromFile(path.c_str()));
  const Model* model = doc ? doc->getModel() : nullptr;
  if (!model) return species;
  for (unsigned i = 0; i < model->getNumSpecies(); ++i) {
    const ::Species* s = model->getSpecies(i);
    const Compartment* c = model->getCompartment(s->getCompartment());
    bool dimensionless = c && (model->getLevel() >= 3
                                   ? c->isSetSpatialDimensions() &&
                                         c->getSpatialDimensionsAsDouble() == 0
                                   : c->getSpatialDimensions() == 0);
    species[s->getId()] = {s->getCompartment(),
                           !s->getHasOnlySubstanceUnits() && !dimensionless};
  }
  return species;
}

bool Matches(double expected, double value, const Settings& s) {
  if (std::isnan(expected)) return std::isnan(value);
  if (std::isinf(expected)) return value == expected;
  return std::fabs(expected - value) <= s.absolute + s.relative * std::fabs(expected);
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The column of the result file holding the quantity id, or -1.
int Column(const IsdfFile& file, const std::string& id) {
  for (std::size_t i = 0; i < file.columns.size(); ++i) {
    if (file.columns[i] == "sbml:" + id) return static_cast<int>(i);
  }
  return -1;
}

// Simulates one SBML file of the case and compares its rows; a failure names the case,
// the file, the column, the time and both values.
void CheckFile(const std::string& name, const std::string& file, const Settings& settings,
               int k, const Table& expected) {
  SCOPED_TRACE("case " + name + ", " + fs::path(file).filename().string());
  std::map<std::string, Species> species = ReadSpecies(file);

  // The selection: the variables, and the compartments of species whose values convert.
  const std::string nil = "00000000-0000-0000-0000-000000000000";
  std::set<std::string> selected;
  std::string spec;
  auto select = [&](const std::string& id) {
    if (selected.insert(id).second) spec += nil + " sbml:" + id + "\n";
  };
  for (const std::string& v : settings.variables) {
    select(v);
    if (species.count(v)) select(species[v].compartment);
  }

  Sandbox box;
  box.Write("conf.txt", "rk4 " + ShortestText(settings.duration) + " " +
                            ShortestText(settings.duration / settings.steps / k) + "\n");
  box.Write("selection.txt", spec);
  cli::RunOption option;
  option.set_model_filename(file);
  option.set_output_filename("out.isd");
  option.set_spec_filename("selection.txt");
  option.set_granularity(k);
  Result r = box.Run("ostrel-run", {}, option.SerializeAsString());
  ASSERT_EQ(r.status, 0) << r.err;

  isdf::ISDFHeader header;
  IsdfFile result;
  std::string error;
  ASSERT_TRUE(testing_support::ParseIsdf(box.Read("out.isd"), &header, &result, &error))
      << error;
  ASSERT_GE(result.rows.size(), static_cast<std::size_t>(settings.steps) + 1);
  ASSERT_GE(expected.rows.size(), static_cast<std::size_t>(settings.steps) + 1);
  for (std::size_t c = 1; c < expected.columns.size(); ++c) {
    const std::string& id = expected.columns[c];
    int column = Column(result, id);
    ASSERT_GE(column, 0) << "no column " << id;
    int compartment = -1;
    double sign = 0;  // 1: multiply by the compartment, -1: divide by it
    if (species.count(id)) {
      const Species& sp = species[id];
      if (Contains(settings.amount, id) && sp.concentration) sign = 1;
      if (Contains(settings.concentration, id) && !sp.concentration) sign = -1;
      if (sign != 0) {
        compartment = Column(result, sp.compartment);
        ASSERT_GE(compartment, 0) << "no column " << sp.compartment;
      }
    }
    for (int i = 0; i <= settings.steps; ++i) {
      const std::vector<double>& row = result.rows[i];
      double value = row[column];
      if (sign > 0) value *= row[compartment];
      if (sign < 0) value /= row[compartment];
      double e = expected.rows[i][c];
      if (!Matches(e, value, settings)) {
        ADD_FAILURE() << "case " << name << ": column " << id << " at time "
                      << expected.rows[i][0] << ": expected " << e << ", got " << value;
        break;
      }
    }
  }
}

class SbmlCase : public testing::TestWithParam<std::string> {};

TEST_P(SbmlCase, MatchesTheExpectedResults) {
  const std::string name = GetParam();
  REQUIRE_SHARED_DIR(dir, "sbml-test-cases");
  auto refused = kRefused.find(name);
  if (refused != kRefused.end()) {
    if (!refused->second.message) GTEST_SKIP() << "refused: " << refused->second.reason;
    SCOPED_TRACE(std::string("refused: ") + refused->second.reason);
    std::string file;
    for (const char* level : {"l3v2", "l3v1", "l2v4"}) {
      file = dir + "/" + name + "/" + name + "-sbml-" + level + ".xml";
      if (fs::exists(file)) break;
    }
    Sandbox box;
    cli::RunOption option;
    option.set_model_filename(file);
    option.set_output_filename("out.isd");
    Result r = box.Run("ostrel-run", {}, option.SerializeAsString());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(refused->second.message), std::string::npos) << r.err;
    EXPECT_FALSE(box.Exists("out.isd"));
    return;
  }
  std::string missing = testing_support::MissingPrograms(kPrograms);
  if (!missing.empty()) GTEST_SKIP() << "not built yet:" << missing;

  const std::string base = dir + "/" + name + "/" + name;
  Settings settings = ReadSettings(base + "-settings.txt");
  Table expected = ReadCsv(base + "-results.csv");
  int k = StepsPerInterval(dir, name);
  // Under the sanitizers each run costs many times more: the newest level alone still takes
  // every case through the whole road.
  int files = 0;
  for (const char* level : {"l3v2", "l3v1", "l2v4"}) {
    std::string file = base + "-sbml-" + level + ".xml";
    if (!fs::exists(file)) continue;
    ++files;
    CheckFile(name, file, settings, k, expected);
#ifdef __SANITIZE_ADDRESS__
    break;
#endif
  }
  EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SbmlCase, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return "Case" + info.param;
                         });

}  // namespace
