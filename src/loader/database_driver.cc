// Writing the model loader's rows: binding, stepping and resetting one INSERT per row.
#include "loader/database_driver.h"

#include <cstdio>

#include <boost/filesystem/operations.hpp>

#include "utf8path.h"

namespace loader {

namespace {

// Each save binds one row's columns in order and inserts it with the shared row binder.
using Row = db::InsertRow;

// Writes the records of a parsed model into the database, one row per call, through statements
// prepared once and reused. Parents go first: saving a unit, module, pq, instance or target module
// stores the new row's key in the record's rowid_, and the saves of its children bind that key as
// their link. Saves that take a module check through this helper that it has been stored, while
// the other child saves rely on the caller's order. File references of imports and timeseries are
// made absolute by ResolveReference before they are bound.
bool CheckModuleSaved(const Module* module) {
  if (module->IsSaved()) return true;
  // The id is optional, and %s must not be given a null pointer, so an absent id prints as empty
  // text.
  std::fprintf(stderr, "module is not saved yet: %s\n",
               module->module_id_ ? module->module_id_->c_str() : "");
  return false;
}

}  // namespace

// The INSERTs name no columns, so SQLite matches values to columns by position. The number of
// placeholders must equal the table's column count, and each save must bind in the table's order;
// a schema change therefore has to be made here and in the matching save together.
DatabaseDriver::DatabaseDriver(sqlite3* db)
    : nc_stmt_(db, "INSERT INTO ncs VALUES (?, ?, ?, ?, ?)"),
      td_stmt_(db, "INSERT INTO tds VALUES (?, ?, ?)"),
      unit_stmt_(db, "INSERT INTO units VALUES (?, ?)"),
      element_stmt_(db, "INSERT INTO elements VALUES (?, ?, ?, ?, ?, ?)"),
      module_stmt_(db, "INSERT INTO modules VALUES (?, ?, ?, ?, ?)"),
      pq_stmt_(db, "INSERT INTO pqs VALUES (?, ?, ?, ?, ?, ?)"),
      iv_stmt_(db, "INSERT INTO ivs VALUES (?, ?)"),
      impl_stmt_(db, "INSERT INTO impls VALUES (?, ?)"),
      refport_stmt_(db, "INSERT INTO refports VALUES (?, ?)"),
      refts_stmt_(db, "INSERT INTO refts VALUES (?, ?, ?)"),
      extra_stmt_(db, "INSERT INTO extras VALUES (?, ?, ?)"),
      edge_stmt_(db, "INSERT INTO edges VALUES (?, ?, ?, ?)"),
      bridge_stmt_(db, "INSERT INTO bridges VALUES (?, ?, ?, ?)"),
      import_stmt_(db, "INSERT INTO imports VALUES (?, ?, ?)"),
      instance_stmt_(db, "INSERT INTO instances VALUES (?, ?, ?)"),
      tm_stmt_(db, "INSERT INTO tms VALUES (?, ?)"),
      tpq_stmt_(db, "INSERT INTO tpqs VALUES (?, ?, ?)"),
      template_stmt_(db, "INSERT INTO templates VALUES (?, ?)"),
      port_stmt_(db, "INSERT INTO ports VALUES (?, ?, ?, ?, ?)"),
      timeseries_stmt_(db, "INSERT INTO timeseries VALUES (?, ?, ?, ?)") {}

bool DatabaseDriver::SaveNumericalConfiguration(const NumericalConfiguration* nc) {
  return Row(&nc_stmt_)
      .Text("rg_name", nc->rg_name_)
      .Text("rg_seed", nc->rg_seed_)
      .Text("integration", nc->integration_)
      .Int("sts_unit_id", nc->sts_unit_id_)
      .Text("sts_value", nc->sts_value_)
      .Insert();
}

// A null module_id becomes a default Text, so the row for the whole model passes through the same
// three binds as a module's row.
bool DatabaseDriver::SaveTimeDiscretization(const TimeDiscretization* td,
                                            const Text* module_id) {
  return Row(&td_stmt_)
      .Int("unit_id", td->unit_id_)
      .Text("step", td->step_)
      .Text("module_id", module_id ? *module_id : Text())
      .Insert();
}

// Leaves the new key in unit->rowid_, which SaveElement needs, so a unit is saved before its
// elements.
bool DatabaseDriver::SaveUnit(Unit* unit) {
  return Row(&unit_stmt_)
      .Int("unit_id", unit->unit_id_)
      .Text("name", unit->name_)
      .Insert(&unit->rowid_);
}

// The row carries two different links: unit_rowid is the key of the unit being defined, while
// unit_id is the element's own and names the unit it is built from.
bool DatabaseDriver::SaveElement(const Unit* unit, const Element* element) {
  return Row(&element_stmt_)
      .Int("unit_rowid", unit->rowid_)
      .Int("unit_id", element->unit_id_)
      .RealOrNull("exponent", element->exponent_)
      .IntOrNull("factor", element->factor_)
      .RealOrNull("multiplier", element->multiplier_)
      .RealOrNull("offset", element->offset_)
      .Insert();
}

// Validity is tested before anything is bound, so a rejected module adds no row and its rowid_ is
// left alone. On success rowid_ holds the key that pqs, imports, ports and timeseries bind.
bool DatabaseDriver::SaveModule(Module* module) {
  if (!module->IsValid()) {
    std::fprintf(stderr, "module is invalid\n");
    return false;
  }
  return Row(&module_stmt_)
      .Text("module_id", module->module_id_)
      .Text("type", module->type_)
      .Text("name", module->name_)
      .Text("capsulated_by", module->capsulated_by_)
      .Text("template_state", module->template_state_)
      .Insert(&module->rowid_);
}

// The module must be stored first because its key goes into the row. The pq then receives its own
// key, which has to be there before its initial value, implementations, references or bridges are
// saved.
bool DatabaseDriver::SavePq(const Module* module, PQ* pq) {
  if (!CheckModuleSaved(module)) return false;
  if (!pq->IsValid()) {
    std::fprintf(stderr, "pq is invalid\n");
    return false;
  }
  return Row(&pq_stmt_)
      .Int("module_rowid", module->rowid_)
      .Text("type", pq->GetType())
      .Int("pq_id", pq->pq_id_)
      .Text("unit_id", pq->unit_id_)
      .Text("name", pq->name_)
      .Text("max_delay", pq->max_delay_)
      .Insert(&pq->rowid_);
}

// Expects pq to have been through SavePq, since pq->rowid_ is the only link from this row to its
// quantity.
bool DatabaseDriver::SaveInitialValue(const PQ* pq, const InitialValue* iv) {
  return Row(&iv_stmt_).Int("pq_rowid", pq->rowid_).Text("math", iv->GetString()).Insert();
}

bool DatabaseDriver::SaveImplementation(const PQ* pq, const Implementation* impl) {
  return Row(&impl_stmt_).Int("pq_rowid", pq->rowid_).Text("math", impl->GetString()).Insert();
}

bool DatabaseDriver::SaveReference(const PQ* pq, const Reference* reference) {
  // A positive port id decides the table. A port_id_ of 3 gives a refports row holding 3, and the
  // timeseries fields are ignored; with 0 or less the row goes to refts with the timeseries and
  // element ids instead.
  if (reference->port_id_ > 0) {
    return Row(&refport_stmt_)
        .Int("pq_rowid", pq->rowid_)
        .Int("port_id", reference->port_id_)
        .Insert();
  }
  return Row(&refts_stmt_)
      .Int("pq_rowid", pq->rowid_)
      .Int("timeseries_id", reference->timeseries_id_)
      .Text("element_id", reference->element_id_)
      .Insert();
}

bool DatabaseDriver::SaveExtraImplementation(const PQ* pq, const ExtraImplementation* extra) {
  return Row(&extra_stmt_)
      .Int("pq_rowid", pq->rowid_)
      .Text("order_type", extra->order())
      .Text("math", extra->GetString())
      .Insert();
}

// Both ends are stored as textual module and port ids, so unlike the child rows above this one
// needs no key from an earlier save.
bool DatabaseDriver::SaveEdge(const Edge* edge) {
  return Row(&edge_stmt_)
      .Text("tail_module_id", edge->tail_module_id_)
      .Text("tail_port_id", edge->tail_port_id_)
      .Text("head_module_id", edge->head_module_id_)
      .Text("head_port_id", edge->head_port_id_)
      .Insert();
}

bool DatabaseDriver::SaveBridge(const PQ* pq, const Bridge* bridge) {
  return Row(&bridge_stmt_)
      .Int("pq_rowid", pq->rowid_)
      .Text("direction", bridge->direction_)
      .Text("sub_type", bridge->sub_type_)
      .Text("connector", bridge->connector_)
      .Insert();
}

// The type must be set, as it is dereferenced without a test. All checks and the path resolution
// come before the binding, so a failure there inserts nothing.
bool DatabaseDriver::SaveImport(const Module* module, const Import* import,
                                const boost::filesystem::path& path) {
  if (!CheckModuleSaved(module)) return false;
  // Keeps its default value for every type other than external, and for an external import that
  // has only a zref.
  Text ref;
  if (*import->type_ == "external") {
    // The order sets the precedence: an iref wins over an xref, and a zref counts only when both
    // are absent. Only the iref is treated as a file path and resolved; the xref is stored as
    // written.
    if (import->iref_) {
      std::optional<std::string> resolved = ResolveReference(*import->iref_, path);
      if (!resolved) return false;
      ref = *resolved;
    } else if (import->xref_) {
      ref = import->xref_;
    } else if (!import->zref_) {
      std::fprintf(stderr, "external <import> without reference\n");
      return false;
    }
  }
  return Row(&import_stmt_)
      .Int("module_rowid", module->rowid_)
      .Text("type", import->type_)
      .Text("ref", ref)
      .Insert();
}

// Starts a chain of keys: the instance's rowid_ is bound by SaveTargetModule, whose own new key is
// in turn bound by SaveTargetPq. The three must be called in that order.
bool DatabaseDriver::SaveInstance(Instance* instance) {
  return Row(&instance_stmt_)
      .Text("module_id", instance->module_id_)
      .Text("template_id", instance->template_id_)
      .Text("label", instance->label_)
      .Insert(&instance->rowid_);
}

bool DatabaseDriver::SaveTargetModule(const Instance* instance, TargetModule* tm) {
  return Row(&tm_stmt_)
      .Int("instance_rowid", instance->rowid_)
      .Text("module_id", tm->module_id_)
      .Insert(&tm->rowid_);
}

bool DatabaseDriver::SaveTargetPq(const TargetModule* tm, const TargetPq* tpq) {
  return Row(&tpq_stmt_)
      .Int("tm_rowid", tm->rowid_)
      .Int("pq_id", tpq->pq_id_)
      .Text("math", tpq->GetString())
      .Insert();
}

bool DatabaseDriver::SaveTemplate(const Template* t) {
  return Row(&template_stmt_)
      .Text("template_id", t->template_id_)
      .Text("ref_module_id", t->ref_module_id_)
      .Insert();
}

bool DatabaseDriver::SavePort(const Module* module, const Port* port) {
  if (!CheckModuleSaved(module)) return false;
  return Row(&port_stmt_)
      .Int("module_rowid", module->rowid_)
      .Text("port_id", port->port_id_)
      .Text("direction", port->direction_)
      .Text("ref_pq_id", port->ref_pq_id_)
      .Text("multiple", port->multiple_)
      .Insert();
}

// The iref must be set, since it is dereferenced directly. It is resolved before the insert, so a
// reference that cannot be converted leaves no row behind.
bool DatabaseDriver::SaveTimeseries(const Module* module, const Timeseries* ts,
                                    const boost::filesystem::path& path) {
  if (!CheckModuleSaved(module)) return false;
  std::optional<std::string> ref = ResolveReference(*ts->iref_, path);
  if (!ref) return false;
  return Row(&timeseries_stmt_)
      .Int("module_rowid", module->rowid_)
      .Text("timeseries_id", ts->timeseries_id_)
      .Text("format", ts->format_)
      .Text("ref", *ref)
      .Insert();
}

// For a model at /m/x.xml, the reference data/a.csv becomes /m/data/a.csv, while /d/a.csv comes
// back unchanged. The file itself is not looked for, so a reference to a missing one still
// resolves.
std::optional<std::string> ResolveReference(const std::string& ref,
                                            const boost::filesystem::path& model_path) {
  boost::filesystem::path path;
  if (!ConvertUtf8ToPath(ref.c_str(), &path)) return std::nullopt;
  if (path.has_root_directory()) return ref;
  // The model path is made absolute first, against the current directory, because a bare file name
  // such as x.xml has an empty parent path and would give no directory to join to.
  boost::filesystem::path base = boost::filesystem::absolute(model_path).parent_path();
  std::string utf8;
  if (!ConvertPathToUtf8(boost::filesystem::absolute(path, base), &utf8)) return std::nullopt;
  return utf8;
}

}  // namespace loader
