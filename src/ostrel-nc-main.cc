// ostrel-nc: writes the numerical configuration of a loaded model (random generator,
// integration method, simulation time span, global time discretization) as one
// phml.NumericalConfiguration message on standard output, and the integration method alone
// into the method file.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "bc/binary.h"
#include "db/driver.h"
#include "fail.h"
#include "options.h"
#include "phml.pb.h"
#include "same_file.h"

namespace {

const char kUsage[] = "ostrel-nc DB [METHOD]";

using db::ColumnText;
using db::IsNull;

class Driver {
 public:
  Driver(const char* path, phml::NumericalConfiguration* nc)
      : nc_(nc),
        db_(path, db::Driver::kReadOnly),
        nc_stmt_(db_.db(), "SELECT * FROM ncs"),
        td_stmt_(db_.db(), "SELECT unit_id, step FROM tds WHERE module_id IS NULL") {}

  bool Drive() { return SetPartOfNumericalConfiguration() && SetTimeDiscretization(); }

 private:
  // The first row of ncs: rg_name, rg_seed, integration, sts_unit_id, sts_value.
  bool SetPartOfNumericalConfiguration() {
    sqlite3_stmt* s = nc_stmt_.get();
    int rc = nc_stmt_.Step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return FailToStep();
    if (!IsNull(s, 0)) {
      phml::RandomGenerator* rg = nc_->mutable_rg();
      rg->set_name(ColumnText(s, 0));
      if (!IsNull(s, 1)) rg->set_seed(ColumnText(s, 1));
    }
    if (!IsNull(s, 2)) nc_->set_integration(ColumnText(s, 2));
    int sts_unit_id = sqlite3_column_int(s, 3);
    if (sts_unit_id > 0 && !IsNull(s, 4)) {
      phml::SimulationTimeSpan* sts = nc_->mutable_sts();
      sts->set_unit_id(sts_unit_id);
      sts->set_value(ColumnText(s, 4));
    }
    return true;
  }

  // The first global row of tds.
  bool SetTimeDiscretization() {
    sqlite3_stmt* s = td_stmt_.get();
    int rc = td_stmt_.Step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return FailToStep();
    int unit_id = sqlite3_column_int(s, 0);
    if (unit_id > 0 && !IsNull(s, 1)) {
      phml::TimeDiscretization* td = nc_->mutable_td();
      td->set_unit_id(unit_id);
      td->set_step(ColumnText(s, 1));
    }
    return true;
  }

  static bool FailToStep() {
    std::cerr << "failed to step prepared statement" << std::endl;
    return false;
  }

  phml::NumericalConfiguration* nc_;
  db::Driver db_;
  db::Statement nc_stmt_;
  db::Statement td_stmt_;
};

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  if ((argc == 2 || argc == 3) && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 2 && argc != 3) ExitWithUsage(kUsage, 1);
  RequestBinaryStdio();
  // The method file is written after the database has been read: given the database's own
  // name, it would truncate the database.
  if (argc == 3 && InputIsOutput(argv[1], argv[2])) return 1;

  phml::NumericalConfiguration nc;
  {
    Driver driver(argv[1], &nc);
    if (!driver.Drive()) return 1;
  }
  if (!nc.SerializeToOstream(&std::cout) || !std::cout.flush()) {
    Fail("failed to serialize NumericalConfiguration");
  }
  if (argc == 3) {
    const std::string& line = nc.has_integration() ? nc.integration() : "unspecified";
    // The method line becomes the first token of the run configuration, whose tokens are
    // separated by white space: a name of several words would shift the run length, step
    // and granularity that follow it.
    if (std::any_of(line.begin(), line.end(),
                    [](unsigned char c) { return std::isspace(c) != 0; })) {
      Fail("invalid name of integration: " + line);
    }
    FILE* method = std::fopen(argv[2], "w");
    if (!method) Fail(std::string("failed to open method file: ") + argv[2]);
    if (std::fprintf(method, "%s\n", line.c_str()) < 0 || std::fclose(method) != 0) {
      Fail(std::string("failed to write method file: ") + argv[2]);
    }
  }
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
