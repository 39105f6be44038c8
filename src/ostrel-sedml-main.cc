// ostrel-sedml: imports a SED-ML experiment into the batch database. Each SED-ML task
// becomes one row of models, sims and tasks (inserted in that order, so that the three
// share their row id, the task number N), plus one dgs row per data generator that observes
// the task. Everything is one transaction: a failed import leaves only the input table.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "database.h"
#include "db/driver.h"
#include "number_text.h"
#include "options.h"
#include "sedio/document.h"
#include "utf8path.h"

namespace {

const char kUsage[] = "ostrel-sedml DB";

enum Algorithm { kEuler = 0, kRungeKutta4th = 1 };
const char* const kAlgorithmName[] = {"euler", "rk4"};

struct DocumentDeleter {
  void operator()(sedml_document* document) const { sedml_destroy_document(document); }
};
using Document = std::unique_ptr<sedml_document, DocumentDeleter>;

bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Prints the line and gives the failure status.
int Report(const char* format, const char* text = "") {
  std::fprintf(stderr, format, text);
  return 1;
}

int ReportCode(const char* format, int code) {
  std::fprintf(stderr, format, code);
  return 1;
}

// The binders of the sims insert, each nonzero on success and 0 on failure.
int BindAlgorithm(const sedml_uniformtimecourse* tc, db::Statement* stmt) {
  const sedml_algorithm* algorithm = tc->algorithm;
  if (!algorithm || !algorithm->kisaoID) {
    std::fprintf(stderr, "invalid algorithm in SED-ML\n");
    return 0;
  }
  Algorithm a;
  if (std::strcmp(algorithm->kisaoID, "KISAO:0000030") == 0) {
    a = kEuler;
  } else if (std::strcmp(algorithm->kisaoID, "KISAO:0000032") == 0) {
    a = kRungeKutta4th;
  } else {
    std::fprintf(stderr, "unexpected kisaoID of algorithm in SED-ML: %s\n", algorithm->kisaoID);
    return 0;
  }
  return stmt->BindText(1, kAlgorithmName[a]) == SQLITE_OK;
}

int BindLength(const sedml_uniformtimecourse* tc, db::Statement* stmt) {
  return stmt->BindDouble(2, tc->outputEndTime) == SQLITE_OK;
}

double Step(const sedml_uniformtimecourse* tc) { return tc->outputEndTime / tc->numberOfPoints; }

int BindStep(const sedml_uniformtimecourse* tc, db::Statement* stmt) {
  return stmt->BindDouble(3, Step(tc)) == SQLITE_OK;
}

// The granularity: the first foreign attribute named "granularity" whose value's leading
// integer is positive, else 1. False after a message when a value met before it leaves
// the range of int.
bool FindGranularity(const sedml_uniformtimecourse* tc, int* granularity) {
  *granularity = 1;
  for (int i = 0; i < tc->num_xml_attributes; ++i) {
    const sedml_xml_attribute* attribute = tc->xml_attributes[i];
    if (!attribute || !Same(attribute->local_name, "granularity") || !attribute->value) {
      continue;
    }
    int value;
    if (!ReadLeadingInt(attribute->value, &value)) {
      std::fprintf(stderr, "invalid granularity of simulation in SED-ML: %s\n", attribute->value);
      return false;
    }
    if (value > 0) {
      *granularity = value;
      return true;
    }
  }
  return true;
}

int BindGranularity(int granularity, db::Statement* stmt) {
  return stmt->BindInt(4, granularity) == SQLITE_OK;
}

// Steps an insert once; the new row id, or 0 after the step message.
sqlite3_int64 StepInsert(sqlite3* db, db::Statement* stmt) {
  int rc = stmt->Step();
  if (rc != SQLITE_DONE) {
    ReportCode("failed to step statement: %d\n", rc);
    return 0;
  }
  return sqlite3_last_insert_rowid(db);
}

// Prepares sql; null after the message.
std::unique_ptr<db::Statement> Prepare(sqlite3* db, const char* sql) {
  int rc;
  auto stmt = std::make_unique<db::Statement>(db, sql, &rc);
  if (!stmt->get()) {
    ReportCode("failed to prepare statement: %d\n", rc);
    return nullptr;
  }
  return stmt;
}

int CreateTables(sqlite3* db) {
  struct Table {
    const char* sql;
    const char* failure;
  };
  const Table kTables[] = {
      {"CREATE TABLE IF NOT EXISTS tasks (model_id INTEGER, sim_id INTEGER)",
       "failed to create table tasks: %d\n"},
      {"CREATE TABLE IF NOT EXISTS models (model_path TEXT, db_path TEXT)",
       "failed to create table models: %d\n"},
      {"CREATE TABLE IF NOT EXISTS sims (algorithm TEXT, length REAL, step REAL, "
       "granularity INTEGER)",
       "failed to create table sims: %d\n"},
      {"CREATE TABLE IF NOT EXISTS dgs (task_id INTEGER, variable TEXT)",
       "failed to create table dgs: %d\n"},
  };
  for (const Table& table : kTables) {
    int rc = sqlite3_exec(db, table.sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return ReportCode(table.failure, rc);
  }
  return 0;
}

const sedml_model* FindModel(const sedml_sedml* sedml, const char* id) {
  for (int i = 0; i < sedml->num_models; ++i) {
    const sedml_model* model = sedml->models[i];
    if (model && model->id && std::strcmp(model->id, id) == 0) return model;
  }
  return nullptr;
}

const sedml_simulation* FindSimulation(const sedml_sedml* sedml, const char* id) {
  for (int i = 0; i < sedml->num_simulations; ++i) {
    const sedml_simulation* simulation = sedml->simulations[i];
    if (simulation && Same(simulation->id, id)) return simulation;
  }
  return nullptr;
}

// Inserts the sims row of the uniform time course; its row id, or 0 after a message.
sqlite3_int64 InsertSimulation(sqlite3* db, const sedml_uniformtimecourse* tc) {
  auto stmt = Prepare(db, "INSERT INTO sims VALUES (?, ?, ?, ?)");
  if (!stmt) return 0;
  int r = BindAlgorithm(tc, stmt.get());
  if (!r) return ReportCode("failed to bind algorithm: %d\n", r), 0;
  r = BindLength(tc, stmt.get());
  if (!r) return ReportCode("failed to bind length: %d\n", r), 0;
  // The step goes into every job's start layer: it must be a positive finite number.
  double step = Step(tc);
  if (!(step > 0 && std::isfinite(step))) {
    std::fprintf(stderr, "invalid step of simulation in SED-ML: %s / %d\n",
                 ShortestText(tc->outputEndTime).c_str(), tc->numberOfPoints);
    return 0;
  }
  r = BindStep(tc, stmt.get());
  if (!r) return ReportCode("failed to bind step: %d\n", r), 0;
  int granularity;
  if (!FindGranularity(tc, &granularity)) return 0;
  r = BindGranularity(granularity, stmt.get());
  if (!r) return ReportCode("failed to bind granularity: %d\n", r), 0;
  return StepInsert(db, stmt.get());
}

// Inserts the rows of one task; 0, or 1 after a message.
int ImportTask(sqlite3* db, const sedml_sedml* sedml, const sedml_task* task) {
  if (!task || !task->modelReference || !task->simulationReference) {
    return Report("invalid task in SED-ML\n");
  }
  const sedml_model* model = FindModel(sedml, task->modelReference);
  if (!model) return Report("invalid model reference in SED-ML: %s\n", task->modelReference);
  auto models = Prepare(db, "INSERT INTO models VALUES (?, NULL)");
  if (!models) return 1;
  int rc = model->source ? models->BindText(1, model->source) : models->BindNull(1);
  if (rc != SQLITE_OK) return ReportCode("failed to bind parameter: %d\n", rc);
  sqlite3_int64 model_id = StepInsert(db, models.get());
  if (!model_id) return 1;

  const sedml_simulation* simulation = FindSimulation(sedml, task->simulationReference);
  if (!simulation) return Report("invalid simulation reference in SED-ML\n");
  if (simulation->simulation_type != SEDML_UNIFORM_TIME_COURSE) {
    return Report("simulation other than uniform time course in SED-ML\n");
  }
  sqlite3_int64 sim_id =
      InsertSimulation(db, reinterpret_cast<const sedml_uniformtimecourse*>(simulation));
  if (!sim_id) return 1;

  auto tasks = Prepare(db, "INSERT INTO tasks VALUES (?, ?)");
  if (!tasks) return 1;
  if ((rc = tasks->BindInt(1, model_id)) != SQLITE_OK) {
    return ReportCode("failed to bind model_id: %d\n", rc);
  }
  if ((rc = tasks->BindInt(2, sim_id)) != SQLITE_OK) {
    return ReportCode("failed to bind sim_id: %d\n", rc);
  }
  sqlite3_int64 n = StepInsert(db, tasks.get());
  if (!n) return 1;

  for (int i = 0; i < sedml->num_datagenerators; ++i) {
    const sedml_datagenerator* dg = sedml->datagenerators[i];
    if (!dg || dg->num_variables != 1 || !dg->variables) continue;
    const sedml_variable* variable = dg->variables[0];
    if (!variable || !Same(variable->taskReference, task->id) || !variable->target) continue;
    auto dgs = Prepare(db, "INSERT INTO dgs VALUES (?, ?)");
    if (!dgs) return 1;
    if ((rc = dgs->BindInt(1, n)) != SQLITE_OK) {
      return ReportCode("failed to bind task_id: %d\n", rc);
    }
    if ((rc = dgs->BindText(2, variable->target)) != SQLITE_OK) {
      return ReportCode("failed to bind variable: %d\n", rc);
    }
    if (!StepInsert(db, dgs.get())) return 1;
  }
  return 0;
}

// The checks of the document before any database work; 0, or 1 after a message.
int CheckDocument(const sedml_document* document) {
  const sedml_sedml* sedml = document->sedml;
  if (!sedml) return Report("no <sedML> element in SED-ML\n");
  if (sedml->num_models <= 0 || !sedml->models) return Report("no <model>s in SED-ML\n");
  if (sedml->num_simulations <= 0 || !sedml->simulations) {
    return Report("no simulations in SED-ML\n");
  }
  if (sedml->num_tasks <= 0 || !sedml->tasks) return Report("no tasks in SED-ML\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 2) ExitWithUsage(kUsage, 1);
  const char* db_file = argv[1];

  char sedml_file[kMaxStoredName + 1];
  if (!LoadExec(db_file, sedml_file, nullptr)) return 1;
  const std::string path = GetPathFromUtf8(sedml_file).string();

  Document document(sedml_create_document());
  if (!document) return Report("failed to allocate SED-ML document\n");
  if (sedml_read_file(path.c_str(), nullptr, document.get()) < 0) {
    return Report("failed to read SED-ML file: %s\n", sedml_file);
  }
  if (CheckDocument(document.get())) return 1;

  // Any failure from here on returns without COMMIT: closing the database discards the
  // transaction, so the batch database keeps only its input table.
  db::Driver driver(db_file, db::Driver::kReadWrite);
  sqlite3* db = driver.db();
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Report("failed to start transaction: %s\n", sqlite3_errmsg(db));
  }
  if (CreateTables(db)) return 1;
  const sedml_sedml* sedml = document->sedml;
  for (int i = 0; i < sedml->num_tasks; ++i) {
    if (ImportTask(db, sedml, sedml->tasks[i])) return 1;
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Report("failed to commit transaction: %s\n", sqlite3_errmsg(db));
  }
  return 0;
}
