// The ports, imports and time series of the current module.
#include <string>

#include "loader/reader.h"

namespace loader {

// Turns the attributes of a port, an import and a time series of the current module into one
// database row each. A local record is filled through VisitAttributes, where a handler result
// other than kPassOver ends the visit and is returned to the caller. Required values are checked
// after the visit because attributes may come in any order. The record is then saved through dd_
// together with module_, and Skip moves past the element. A rejected attribute, a missing value or
// a failed save gives -2.
int Reader::ReadPort() {
  Port port;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "port-id") {
      port.port_id_ = value;
    } else if (name == "ref-physical-quantity-id") {
      port.ref_pq_id_ = value;
    } else if (name == "multiple") {
      port.multiple_ = value;
    } else if (name == "direction") {
      if (value != "in" && value != "out")
        return Report("unknown direction of <port>: " + value);
      port.direction_ = value;
    } else {
      return Report("unknown attribute of <port>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  // The module id can be dereferenced here because ReadModule rejects a module without one before
  // it walks to the ports.
  if (!port.port_id_) return Report("missing port-id of <port>: " + *module_->module_id_);
  if (!dd_->SavePort(module_.get(), &port)) return -2;
  return Skip();
}

int Reader::ReadImport() {
  Import import;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "type") {
      if (value != "external" && value != "internal")
        return Report("unknown type of <import>: " + value);
      import.type_ = value;
    } else if (name == "format") {
      if (value != "sbml") return Report("unknown format of <import>: " + value);
      import.format_ = Import::kSbml;
    } else if (name == "iref") {
      import.iref_ = value;
    } else if (name == "xref") {
      import.xref_ = value;
    } else if (name == "zref") {
      import.zref_ = value;
    } else {
      return Report("unknown attribute of <import>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!import.type_) return Report("missing type of <import>");
  // The handler sets a format only for the value "sbml", so this catches an import that has no
  // format attribute at all.
  if (import.format_ == Import::kUnspecifiedFormat) return Report("missing format of <import>");
  if (!dd_->SaveImport(module_.get(), &import, path_)) return -2;
  return Skip();
}

int Reader::ReadTimeseries() {
  Timeseries ts;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "timeseries-id") {
      ts.timeseries_id_ = value;
    } else if (name == "iref") {
      ts.iref_ = value;
    } else if (name == "format") {
      if (value != "isd") return Report("unknown format of <timeseries>: " + value);
      ts.format_ = value;
    } else if (name != "name") {
      // A name attribute is accepted without being stored. Any other attribute not listed above is
      // an error.
      return Report("unknown attribute of <timeseries>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!ts.timeseries_id_) return Report("missing timeseries-id of <timeseries>");
  if (!ts.format_) return Report("missing format of <timeseries>");
  if (!ts.iref_) return Report("missing iref of <timeseries>");
  if (!dd_->SaveTimeseries(module_.get(), &ts, path_)) return -2;
  return Skip();
}

}  // namespace loader
