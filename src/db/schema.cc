// The CREATE statements of the model database, in the order they are executed.
#include "db/schema.h"

#include <cstdio>

namespace db {

// Keeps the layout of the model database as data and creates it by running the statements from
// first to last. Column order matters: the insert drivers give values without column names and
// several loaders read SELECT * by position, so moving a column means changing them too. In
// reaches, for example, the loader takes the uuids from columns 0 and 2 and the ids from 1 and 3.
// The view names uses LEFT JOIN, so a pqs row without a matching module or unit still appears,
// with NULLs that NameLoader reports; an inner join would drop it silently.
const SchemaObject kModelSchema[] = {
    {false, "edges",
     "CREATE TABLE IF NOT EXISTS edges (tail_module_id TEXT, tail_port_id INTEGER, "
     "head_module_id TEXT, head_port_id INTEGER)"},
    {false, "instances",
     "CREATE TABLE IF NOT EXISTS instances (module_id TEXT, template_id TEXT, label TEXT)"},
    {false, "ncs",
     "CREATE TABLE IF NOT EXISTS ncs (rg_name TEXT, rg_seed TEXT, integration TEXT, "
     "sts_unit_id INTEGER, sts_value TEXT)"},
    {false, "tds", "CREATE TABLE IF NOT EXISTS tds (unit_id INTEGER, step TEXT, module_id TEXT)"},
    {false, "modules",
     "CREATE TABLE IF NOT EXISTS modules (module_id TEXT, type TEXT, name TEXT, "
     "capsulated_by TEXT, template_state TEXT)"},
    {false, "pqs",
     "CREATE TABLE IF NOT EXISTS pqs (module_rowid INTEGER, type TEXT, pq_id INTEGER, "
     "unit_id INTEGER, name TEXT, max_delay TEXT)"},
    {false, "ivs", "CREATE TABLE IF NOT EXISTS ivs (pq_rowid INTEGER, math TEXT)"},
    {false, "impls", "CREATE TABLE IF NOT EXISTS impls (pq_rowid INTEGER, math TEXT)"},
    {false, "refports", "CREATE TABLE IF NOT EXISTS refports (pq_rowid INTEGER, port_id INTEGER)"},
    {false, "refts",
     "CREATE TABLE IF NOT EXISTS refts (pq_rowid INTEGER, timeseries_id INTEGER, "
     "element_id TEXT)"},
    {false, "extras",
     "CREATE TABLE IF NOT EXISTS extras (pq_rowid INTEGER, order_type TEXT, math TEXT)"},
    {false, "templates",
     "CREATE TABLE IF NOT EXISTS templates (template_id TEXT, ref_module_id TEXT)"},
    {false, "tms", "CREATE TABLE IF NOT EXISTS tms (instance_rowid INTEGER, module_id TEXT)"},
    {false, "tpqs",
     "CREATE TABLE IF NOT EXISTS tpqs (tm_rowid INTEGER, pq_id INTEGER, math TEXT)"},
    {false, "units", "CREATE TABLE IF NOT EXISTS units (unit_id INTEGER, name TEXT)"},
    {false, "elements",
     "CREATE TABLE IF NOT EXISTS elements (unit_rowid INTEGER, unit_id INTEGER, "
     "exponent REAL, factor INTEGER, multiplier REAL, offset REAL)"},
    {false, "bridges",
     "CREATE TABLE IF NOT EXISTS bridges (pq_rowid INTEGER, direction TEXT, sub_type TEXT, "
     "connector TEXT)"},
    {false, "imports",
     "CREATE TABLE IF NOT EXISTS imports (module_rowid INTEGER, type TEXT, ref TEXT)"},
    {false, "ports",
     "CREATE TABLE IF NOT EXISTS ports (module_rowid INTEGER, port_id INTEGER, "
     "direction TEXT, ref_pq_id INTEGER, multiple TEXT)"},
    {false, "timeseries",
     "CREATE TABLE IF NOT EXISTS timeseries (module_rowid INTEGER, timeseries_id INTEGER, "
     "format TEXT, ref TEXT)"},
    {false, "trees", "CREATE TABLE IF NOT EXISTS trees (module_id TEXT, level INTEGER)"},
    {false, "scopes",
     "CREATE TABLE IF NOT EXISTS scopes (uuid TEXT, space_id TEXT, label TEXT)"},
    {false, "journals", "CREATE TABLE IF NOT EXISTS journals (indent INTEGER, uuid TEXT)"},
    {false, "spans",
     "CREATE TABLE IF NOT EXISTS spans (tail_uuid TEXT, tail_port_id INTEGER, "
     "head_uuid TEXT, head_port_id INTEGER)"},
    {false, "reaches",
     "CREATE TABLE IF NOT EXISTS reaches (output_uuid BLOB, output_id INTEGER, "
     "input_uuid BLOB, input_id INTEGER)"},
    {false, "sprinkles",
     "CREATE TABLE IF NOT EXISTS sprinkles (track_id BLOB, sector_id BLOB, pq_id INTEGER, "
     "val REAL)"},
    {true, "joins",
     "CREATE VIEW IF NOT EXISTS joins AS SELECT m.module_id AS module_id, i.module_id AS uuid, "
     "i.label AS label FROM instances AS i LEFT JOIN templates As t ON i.template_id = "
     "t.template_id LEFT JOIN modules AS m ON m.module_id = t.ref_module_id"},
    {true, "spaces",
     "CREATE VIEW IF NOT EXISTS spaces AS SELECT module_id, name FROM modules WHERE type = "
     "'functional-unit'"},
    {true, "names",
     "CREATE VIEW IF NOT EXISTS names AS SELECT m.module_id, p.type, p.pq_id, p.name, u.name, "
     "p.max_delay FROM pqs AS p LEFT JOIN modules AS m ON p.module_rowid = m.rowid LEFT JOIN "
     "units AS u ON p.unit_id = u.unit_id"},
    {true, "time_unit",
     "CREATE VIEW IF NOT EXISTS time_unit AS SELECT u.name FROM tds AS t JOIN units AS u ON "
     "t.unit_id = u.unit_id WHERE t.module_id IS NULL"},
};

// The header declares the array without a bound, so sizeof works on it only here, where the
// initialiser is visible. The count follows the list: 26 tables and 4 views give 30, and a new
// entry needs no change here.
const std::size_t kModelSchemaSize = sizeof(kModelSchema) / sizeof(kModelSchema[0]);

// Objects created before a failure are not removed here; undoing them is left to the caller's
// rollback. An object that already exists counts as success and keeps its old columns, so editing
// a statement above does not alter an existing database.
bool CreateModelSchema(sqlite3* db) {
  for (std::size_t i = 0; i < kModelSchemaSize; ++i) {
    const SchemaObject& object = kModelSchema[i];
    // CREATE returns no rows, so there is no callback. Passing null for the error text means there
    // is no message to free, and the report below has only the result code.
    int rc = sqlite3_exec(db, object.sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // is_view only selects the word in this message; tables and views are executed alike.
      std::fprintf(stderr, "failed to create %s %s: %d\n", object.is_view ? "view" : "table",
                   object.name, rc);
      return false;
    }
  }
  return true;
}

}  // namespace db
