// Writing batch job directories and documents for the tests.
#include "batch/batch_support.h"

#include <gtest/gtest.h>

#include "database.h"
#include "support/model_db.h"

namespace batch_test {

using testing_support::Sandbox;

// A failed ASSERT_EQ returns from this helper alone, so the calling test runs on unless it checks
// for a fatal failure itself.
void WriteBatch(const Sandbox& box, const std::string& sedml, const std::string& phsp) {
  box.Write("sedml.xml", sedml);
  box.Write("phsp.xml", phsp);
  ASSERT_EQ(SaveExec(box.Path("x.db").c_str(), "sedml.xml", "phsp.xml"), 1);
}

// The parts are pasted in unescaped, so each must be well-formed XML. Their unprefixed elements
// fall under the SED-ML namespace of the root, and the prefix o is there for attributes or
// elements of a foreign namespace.
std::string Sedml(const std::string& simulations, const std::string& models,
                  const std::string& tasks, const std::string& generators) {
  return "<?xml version='1.0' encoding='UTF-8'?>\n"
         "<sedML xmlns='http://sed-ml.org/' xmlns:o='urn:ostrel:test' level='1' version='1'>\n"
         "<listOfSimulations>" +
         simulations +
         "</listOfSimulations>\n"
         "<listOfModels>" +
         models +
         "</listOfModels>\n"
         "<listOfTasks>" +
         tasks +
         "</listOfTasks>\n"
         "<listOfDataGenerators>" +
         generators +
         "</listOfDataGenerators>\n"
         "</sedML>\n";
}

// The attributes follow the closing quote of numberOfPoints directly, so a non-empty text must
// begin with a blank, as in " o:a='1'".
std::string TimeCourse(const std::string& id, const std::string& end, const std::string& points,
                       const std::string& kisao, const std::string& attributes) {
  return "<uniformTimeCourse id='" + id + "' initialTime='0' outputStartTime='0' outputEndTime='" +
         end + "' numberOfPoints='" + points + "'" + attributes + "><algorithm kisaoID='" + kisao +
         "'/></uniformTimeCourse>";
}

// Variable ids are the generator's id, "v" and a count from 1: two pairs under id "g" give gv1 and
// gv2. The math refers to the first one only.
std::string Generator(const std::string& id,
                      const std::vector<std::pair<std::string, std::string>>& variables) {
  std::string text = "<dataGenerator id='" + id + "'><listOfVariables>";
  int n = 0;
  for (const auto& [task, target] : variables) {
    text += "<variable id='" + id + "v" + std::to_string(++n) + "' taskReference='" + task + "'";
    if (!target.empty()) text += " target='" + target + "'";
    text += "/>";
  }
  return text + "</listOfVariables><math xmlns='http://www.w3.org/1998/Math/MathML'><ci>" + id +
         "v1</ci></math></dataGenerator>";
}

void WriteTasks(const Sandbox& box, const std::vector<std::string>& sources,
                const std::string& phsp) {
  // The batch database is made first, and the tables are then added to it. The SED-ML text can
  // stay empty because the rows below stand in for what would be read from it.
  WriteBatch(box, "", phsp);
  std::string sql =
      "CREATE TABLE tasks (model_id INTEGER, sim_id INTEGER);"
      "CREATE TABLE models (model_path TEXT, db_path TEXT);"
      "CREATE TABLE sims (algorithm TEXT, length REAL, step REAL, granularity INTEGER);"
      "CREATE TABLE dgs (task_id INTEGER, variable TEXT);";
  // Each pass adds one row to each of models, sims and tasks, so in these new tables the nth rows
  // share rowid n, and task n can refer to model n and simulation n. A source goes between single
  // quotes unescaped and so must not contain one.
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sql += "INSERT INTO models VALUES ('" + sources[i] +
           "', NULL);"
           "INSERT INTO sims VALUES ('rk4', 1, 0.25, 1);"
           "INSERT INTO tasks VALUES (" +
           n + ", " + n + ");";
  }
  testing_support::ExecSql(box.Path("x.db"), sql);
}

// The default namespace on the root also covers the models pasted in, which therefore need no
// declaration of their own.
std::string Phsp(const std::string& models) {
  return "<?xml version='1.0' encoding='UTF-8'?>\n"
         "<phsp xmlns='http://www.physiome.jp/ns/phsp' version='1.0'>\n" +
         models + "\n</phsp>\n";
}

// The fixed order lets a test compare with a literal: tables b and a give "a b", and a database
// without tables gives an empty string.
std::string Tables(const std::string& path) {
  std::string names;
  for (const std::string& name : testing_support::QueryRows(
           path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    names += (names.empty() ? "" : " ") + name;
  }
  return names;
}

}  // namespace batch_test
