// ostrel-enum DB: enumerates the parameter combinations of a batch task. Every combination
// of the values of the task's parameters (the first parameter varying fastest) becomes one
// row of the table enum, with one REAL column per parameter, and one 'pending' row of jobs;
// standard output receives the line "JOBS = 1 2 ..." of the job numbers, which opens the
// task's makefile. A task without parameters gets no enum table and no output.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "db/driver.h"
#include "workspace/names.h"
#include "workspace/transaction.h"

namespace {

struct Parameter {
  std::string name;
  std::vector<double> values;
};

// The values of a value list: one more than its commas, each read from where the one
// before it ended, one character later; text after the last is ignored. False after a
// message when a value does not read as a finite number.
bool ReadValues(const char* text, std::vector<double>* values) {
  std::size_t count = 1;
  for (const char* p = text; *p; ++p) {
    if (*p == ',') ++count;
  }
  const char* p = text;
  const char* end = text + std::strlen(text);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && p < end) ++p;
    char* next = nullptr;
    errno = 0;
    double value = std::strtod(p, &next);
    // A NaN would be stored as NULL and an infinity is no value to simulate with.
    if (next == p || std::isnan(value) || (std::isinf(value) && errno != ERANGE)) {
      std::fprintf(stderr, "failed to read a double value: %s\n", p);
      return false;
    }
    if (errno == ERANGE) {
      std::fprintf(stderr, "invalid range: %s: %s\n",
                   std::fabs(value) > std::numeric_limits<double>::max() ? "overflow" : "underflow",
                   p);
      return false;
    }
    values->push_back(value);
    p = next;
  }
  return true;
}

// Reads the parameters in row-id order; false after a message.
bool ReadParameters(sqlite3* db, std::vector<Parameter>* parameters) {
  const char kSelect[] = "SELECT name, range FROM phsp_parameters";
  int rc;
  db::Statement select(db, kSelect, &rc);
  if (!select.get()) {
    std::fprintf(stderr, "failed to parepare statement: %s\n", kSelect);
    return false;
  }
  for (;;) {
    rc = select.Step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return db::ReportStep(rc);
    const char* name = db::ColumnChars(select.get(), 0);
    const char* range = db::ColumnChars(select.get(), 1);
    if (!name || !*name) {
      std::fprintf(stderr, "empty parameter name\n");
      return false;
    }
    // The name becomes a column name, a form.txt word and a variable of statement text.
    if (!workspace::IsParameterName(name)) {
      std::fprintf(stderr, "%s\n", workspace::InvalidParameterName(name).c_str());
      return false;
    }
    if (!range || !*range) {
      std::fprintf(stderr, "empty value\n");
      return false;
    }
    Parameter parameter{name, {}};
    if (!ReadValues(range, &parameter.values)) return false;
    parameters->push_back(std::move(parameter));
  }
}

// The number of combinations; false after a message when it leaves the range of the job
// numbers.
bool CountCombinations(const std::vector<Parameter>& parameters, int32_t* count) {
  int64_t product = 1;
  for (const Parameter& p : parameters) {
    product *= static_cast<int64_t>(p.values.size());
    if (product > std::numeric_limits<int32_t>::max()) {
      std::fprintf(stderr, "too many parameter combinations: more than %d\n",
                   std::numeric_limits<int32_t>::max());
      return false;
    }
  }
  *count = static_cast<int32_t>(product);
  return true;
}

// Inserts every combination in sweep order, keeping the job numbers; false after a message.
bool InsertCombinations(sqlite3* db, const std::vector<Parameter>& parameters, int32_t count,
                        std::vector<int64_t>* jobs) {
  std::string sql = "INSERT INTO enum VALUES (?";
  for (std::size_t k = 1; k < parameters.size(); ++k) sql += ", ?";
  sql += ")";
  int rc;
  db::Statement enum_insert(db, sql.c_str(), &rc);
  if (!enum_insert.get()) {
    std::fprintf(stderr, "failed to parepare statement: %s\n", sql.c_str());
    return false;
  }
  const char kJobs[] = "INSERT INTO jobs VALUES (?, 'pending')";
  db::Statement jobs_insert(db, kJobs, &rc);
  if (!jobs_insert.get()) {
    std::fprintf(stderr, "failed to prepare statement: %s\n", kJobs);
    return false;
  }
  try {
    jobs->reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "failed to calloc\n");
    return false;
  }
  // The value index of every parameter, the first counting fastest.
  std::vector<std::size_t> index(parameters.size(), 0);
  for (int32_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      rc = enum_insert.BindDouble(static_cast<int>(k) + 1, parameters[k].values[index[k]]);
      if (rc != SQLITE_OK) {
        std::fprintf(stderr, "failed to bind parameter: %d\n", rc);
        return false;
      }
    }
    if ((rc = enum_insert.Step()) != SQLITE_DONE) {
      std::fprintf(stderr, "failed to insert row: %d\n", rc);
      return false;
    }
    if ((rc = jobs_insert.BindInt(1, sqlite3_last_insert_rowid(db))) != SQLITE_OK) {
      std::fprintf(stderr, "failed to bind parameter: %d\n", rc);
      return false;
    }
    if ((rc = jobs_insert.Step()) != SQLITE_DONE) {
      std::fprintf(stderr, "failed to insert row: %d\n", rc);
      return false;
    }
    jobs->push_back(sqlite3_last_insert_rowid(db));
    enum_insert.Reset();
    jobs_insert.Reset();
    for (std::size_t k = 0; k < index.size() && ++index[k] == parameters[k].values.size(); ++k) {
      index[k] = 0;
    }
  }
  return true;
}

// Everything but the COMMIT; false after a message.
bool Enumerate(sqlite3* db) {
  std::vector<Parameter> parameters;
  if (!ReadParameters(db, &parameters)) return false;
  if (parameters.empty()) return true;
  int32_t count;
  if (!CountCombinations(parameters, &count)) return false;

  std::string create = "CREATE TABLE enum (";
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    if (k > 0) create += ", ";
    create += workspace::QuoteIdentifier(parameters[k].name) + " REAL";
  }
  create += ")";
  if (!workspace::Exec(db, create.c_str(), "failed to create table: ")) return false;

  std::vector<int64_t> jobs;
  if (!InsertCombinations(db, parameters, count, &jobs)) return false;
  std::cout << "JOBS =";
  for (int64_t job : jobs) std::cout << ' ' << job;
  std::cout << "\n\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = workspace::CheckCommandLine(argc, argv); status >= 0) return status;

  db::Driver driver(argv[1], db::Driver::kReadWrite, workspace::kOpenFailure);
  sqlite3* db = driver.db();
  // The jobs table is made outside the transaction: it stays whatever happens next.
  if (!workspace::Exec(db, "CREATE TABLE IF NOT EXISTS jobs (enum_id INTEGER, status TEXT)",
                       "failed to create table jobs: ") ||
      !workspace::Begin(db)) {
    return 1;
  }
  // Every failure returns before COMMIT; closing the database discards the transaction.
  return Enumerate(db) && workspace::CommitAfterOutput(db) ? 0 : 1;
}
