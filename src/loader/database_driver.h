// The model loader's writer: one prepared INSERT per table of the model database, and one
// save operation per row kind. Every save binds all columns in column order, steps once and
// resets; it prints "failed to bind <column>: <code>" or "failed to step statement: <code>"
// and returns false on failure.
#ifndef OSTREL_LOADER_DATABASE_DRIVER_H_
#define OSTREL_LOADER_DATABASE_DRIVER_H_

#include <sqlite3.h>

#include <optional>
#include <string>

#include <boost/filesystem/path.hpp>

#include "db/driver.h"
#include "loader/records.h"

namespace loader {

class DatabaseDriver {
 public:
  // Prepares the twenty statements; a failed prepare ends the program with status 1.
  explicit DatabaseDriver(sqlite3* db);
  DatabaseDriver(const DatabaseDriver&) = delete;
  DatabaseDriver& operator=(const DatabaseDriver&) = delete;

  bool SaveNumericalConfiguration(const NumericalConfiguration* nc);
  // module_id is the module the time discretization belongs to, or null for the model's.
  bool SaveTimeDiscretization(const TimeDiscretization* td, const Text* module_id);
  bool SaveUnit(Unit* unit);
  bool SaveElement(const Unit* unit, const Element* element);
  bool SaveModule(Module* module);
  bool SavePq(const Module* module, PQ* pq);
  bool SaveInitialValue(const PQ* pq, const InitialValue* iv);
  bool SaveImplementation(const PQ* pq, const Implementation* impl);
  bool SaveReference(const PQ* pq, const Reference* reference);
  bool SaveExtraImplementation(const PQ* pq, const ExtraImplementation* extra);
  bool SaveEdge(const Edge* edge);
  bool SaveBridge(const PQ* pq, const Bridge* bridge);
  bool SaveImport(const Module* module, const Import* import,
                  const boost::filesystem::path& path);
  bool SaveInstance(Instance* instance);
  bool SaveTargetModule(const Instance* instance, TargetModule* tm);
  bool SaveTargetPq(const TargetModule* tm, const TargetPq* tpq);
  bool SaveTemplate(const Template* t);
  bool SavePort(const Module* module, const Port* port);
  bool SaveTimeseries(const Module* module, const Timeseries* ts,
                      const boost::filesystem::path& path);

 private:
  db::Statement nc_stmt_, td_stmt_, unit_stmt_, element_stmt_, module_stmt_, pq_stmt_,
      iv_stmt_, impl_stmt_, refport_stmt_, refts_stmt_, extra_stmt_, edge_stmt_,
      bridge_stmt_, import_stmt_, instance_stmt_, tm_stmt_, tpq_stmt_, template_stmt_,
      port_stmt_, timeseries_stmt_;
};

// The absolute form of a reference found in the model file at model_path: a path with a root
// directory stays as written, any other is joined to the model file's directory. Nullopt
// after the path helpers' line on standard error when ref or the joined path is no UTF-8.
std::optional<std::string> ResolveReference(const std::string& ref,
                                            const boost::filesystem::path& model_path);

}  // namespace loader

#endif
