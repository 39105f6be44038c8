// ostrel-tsc: turns each time-series reference of a loaded model (table refts) into one
// statement that reads the referenced column of an ISDF file through $At, and writes the
// list of those files, each path followed by a NUL byte, into ENTRIES. A statement's file
// index is its file's position in that list, which is in byte-wise order of the paths.
#include <sqlite3.h>

#include <boost/uuid/uuid.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "db/column.h"
#include "db/driver.h"
#include "fail.h"
#include "isdf/reader.h"
#include "options.h"
#include "same_file.h"
#include "uuid_text.h"

namespace {

const char kUsage[] = "ostrel-tsc DB ENTRIES";

typedef boost::uuids::uuid Uuid;
typedef std::map<Uuid, std::map<int, std::string>> PqMap;
typedef std::set<std::string> PathSet;
typedef std::map<Uuid, std::map<int, PathSet::const_iterator>> TimeseriesMap;
typedef std::map<std::string, uint32_t> ColumnMap;
// Path -> the file's position in PathSet (its index in ENTRIES) and its columns.
typedef std::map<std::string, std::pair<size_t, ColumnMap>> IsdfMap;

using db::ColumnText;
using db::IsNull;

// UUID text with or without braces and dashes, in either case; what is not UUID text (or
// is NULL) ends the program, naming what was being read.
Uuid ParseUuid(sqlite3_stmt* s, int i, const char* what) {
  if (IsNull(s, i)) Fail(std::string("missing ") + what);
  std::string text = ColumnText(s, i);
  Uuid uuid;
  if (!db::ParseUuid(text, &uuid)) Fail(std::string("invalid ") + what + ": " + text);
  return uuid;
}

// The time-series physical quantities (type beginning with "t") by module and id.
class PqHandler {
 public:
  explicit PqHandler(PqMap* map) : map_(map) {}

  // A row of names: space id, type, physical-quantity id, name, unit, capacity.
  void Handle(sqlite3_stmt* s) {
    int pq_id = sqlite3_column_int(s, 2);
    if (IsNull(s, 0)) Fail("missing module-id of physical-quantity-id: " + std::to_string(pq_id));
    std::string space_id = ColumnText(s, 0);
    if (IsNull(s, 3))
      Fail("name for " + space_id + ":" + std::to_string(pq_id) + " is not found");
    std::string name = ColumnText(s, 3);
    if (IsNull(s, 4)) Fail("unit for " + space_id + ":" + name + " is not found");
    Uuid uuid = ParseUuid(s, 0, "module-id in names");
    std::string type = ColumnText(s, 1);
    if (!type.empty() && type[0] == 't') (*map_)[uuid].emplace(pq_id, name);
  }

 private:
  PqMap* map_;
};

// The time-series files by module and time-series id, and the set of their paths.
class TimeseriesHandler {
 public:
  TimeseriesHandler(PathSet* ps, TimeseriesMap* tm) : ps_(ps), tm_(tm) {}

  // A row of module id, time-series id, format, ref.
  void Handle(sqlite3_stmt* s) {
    Uuid uuid = ParseUuid(s, 0, "module-id in timeseries");
    int timeseries_id = sqlite3_column_int(s, 1);
    std::string format = ColumnText(s, 2);
    if (IsNull(s, 2) || format != "isd") Fail("unknown format: " + format);
    if (IsNull(s, 3)) {
      Fail("missing ref of timeseries: " + UuidText(uuid) + " " + std::to_string(timeseries_id));
    }
    PathSet::const_iterator it = ps_->insert(ColumnText(s, 3)).first;
    (*tm_)[uuid].emplace(timeseries_id, it);
  }

 private:
  PathSet* ps_;
  TimeseriesMap* tm_;
};

// Column descriptions of one ISDF file, by text; a repeated description keeps its first
// index.
class DescriptionHandler {
 public:
  explicit DescriptionHandler(ColumnMap* cm) : cm_(cm) {}

  void GetDescription(uint32_t index, uint32_t length, const char* text) {
    std::string description(text, length);
    if (!cm_->emplace(description, index).second) {
      std::cerr << "found duplicate name of columns: " << description << std::endl;
    }
  }

 private:
  ColumnMap* cm_;
};

// Reads the column descriptions of one ISDF file.
class IsdfLoader {
 public:
  explicit IsdfLoader(const std::string& file) : file_(file), ifs_(file, std::ios::binary) {}

  bool Load(ColumnMap* cm) {
    if (!ifs_.is_open()) {
      std::cerr << "failed to open ISDF file: " << file_ << std::endl;
      return false;
    }
    isdf::Reader reader;
    DescriptionHandler handler(cm);
    return reader.ReadHeader(&ifs_) && reader.SkipComment(&ifs_) &&
           reader.ReadDescriptions(&handler, &ifs_);
  }

 private:
  std::string file_;
  std::ifstream ifs_;
};

// Checks each reference against the maps and prints its statement.
class TsrefHandler {
 public:
  TsrefHandler(const PqMap& pqm, const TimeseriesMap& tm, const IsdfMap& im)
      : pqm_(pqm), tm_(tm), im_(im) {}

  void Handle(const Uuid& uuid, int pq_id, int timeseries_id, const std::string& element_id) {
    std::string module = UuidText(uuid);
    TimeseriesMap::const_iterator t = tm_.find(uuid);
    if (t == tm_.end()) Fail("missing module-id in timeseries: " + module);
    auto path = t->second.find(timeseries_id);
    if (path == t->second.end())
      Fail("missing timeseries: " + module + " " + std::to_string(timeseries_id));
    PqMap::const_iterator p = pqm_.find(uuid);
    if (p == pqm_.end()) Fail("missing module-id in physical-quantities: " + module);
    auto name = p->second.find(pq_id);
    if (name == p->second.end())
      Fail("missing physical-quantity-id: " + module + " " + std::to_string(pq_id));
    const std::string& file = *path->second;
    IsdfMap::const_iterator columns = im_.find(file);
    if (columns == im_.end()) Fail("missing path: " + file);
    ColumnMap::const_iterator column = columns->second.second.find(element_id);
    if (column == columns->second.second.end())
      Fail("missing element in " + file + " with element_id " + element_id);
    std::cout << module << " (eq %" << name->second << " ($At " << columns->second.first
              << ' ' << column->second << " %time))\n";
  }

 private:
  const PqMap& pqm_;
  const TimeseriesMap& tm_;
  const IsdfMap& im_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) ExitWithUsage(kUsage, 0);
  if (argc != 3) ExitWithUsage(kUsage, 1);
  // ENTRIES is truncated while the database is open: given the database's own name, it would
  // empty the database.
  if (InputIsOutput(argv[1], argv[2])) return 1;
  db::Driver driver(argv[1]);

  PqMap pqm;
  {
    db::Statement names(driver.db(), "SELECT * FROM names");
    PqHandler handler(&pqm);
    db::EachRowOrFail(&names, [&handler](sqlite3_stmt* s) { handler.Handle(s); });
  }

  PathSet ps;
  TimeseriesMap tm;
  {
    db::Statement timeseries(driver.db(),
                             "SELECT m.module_id, t.timeseries_id, t.format, t.ref FROM "
                             "timeseries AS t LEFT JOIN modules AS m ON t.module_rowid = m.rowid");
    TimeseriesHandler handler(&ps, &tm);
    db::EachRowOrFail(&timeseries, [&handler](sqlite3_stmt* s) { handler.Handle(s); });
  }

  IsdfMap im;
  {
    std::ofstream entries(argv[2], std::ios::binary | std::ios::trunc);
    if (!entries) Fail(std::string("failed to open ") + argv[2]);
    size_t index = 0;
    for (const std::string& path : ps) {
      entries.write(path.c_str(), static_cast<std::streamsize>(path.size() + 1));
      entries.flush();
      if (!entries) Fail(std::string("failed to write into ") + argv[2]);
      ColumnMap cm;
      if (!IsdfLoader(path).Load(&cm)) return 1;
      im.emplace(path, std::make_pair(index++, std::move(cm)));
    }
    entries.close();
    if (!entries) Fail(std::string("failed to write into ") + argv[2]);
  }

  db::Statement refts(driver.db(),
                      "SELECT m.module_id, p.pq_id, r.timeseries_id, r.element_id FROM refts "
                      "AS r LEFT JOIN pqs AS p ON r.pq_rowid = p.rowid LEFT JOIN modules AS m "
                      "ON p.module_rowid = m.rowid");
  TsrefHandler handler(pqm, tm, im);
  db::EachRowOrFail(&refts, [&handler](sqlite3_stmt* s) {
    Uuid uuid = ParseUuid(s, 0, "module-id in refts");
    if (IsNull(s, 3)) Fail("missing element_id of reference: " + UuidText(uuid));
    handler.Handle(uuid, sqlite3_column_int(s, 1), sqlite3_column_int(s, 2), ColumnText(s, 3));
  });
  std::cout.flush();
  if (!std::cout) Fail("failed to write statements");
  return 0;
}
