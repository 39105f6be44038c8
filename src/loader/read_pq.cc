// The physical quantities of a module: each <physical-quantity> with its name, maximal delay,
// unit, initial value, implementation (math, a port or time-series reference, or a bridge)
// and extra implementation, written as one pqs row and the rows of ivs, impls, refports,
// refts, extras and bridges that the element provides.
#include <cstring>
#include <string>

#include "loader/reader.h"

namespace loader {

namespace {

// Reads a physical quantity in two phases: the readers collect its parts in members such as pq_,
// iv_, impl_, extra_, ref_ and bridge_, and SavePqRows writes them when the end tag is reached.
// ReadPQ checks the attributes first, then Walk hands the children to their readers by name. A
// status of zero or less is passed up unchanged and keeps the quantity from being saved. Math
// definitions go through a DefinitionDumper, and the presence of that dumper later tells
// SavePqRows that there is something to write.
bool Is(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

}  // namespace

// Serves the messages only. Without a module or a module id it gives an empty string, so a report
// can be built at any point.
std::string Reader::ModuleIdText() const {
  return module_ && module_->module_id_ ? *module_->module_id_ : std::string();
}

// The id and the type are settled before the children are read, so a quantity that is skipped or
// rejected leaves nothing in the other members.
int Reader::ReadPQ() {
  pq_.reset(new PQ);
  bool skip = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "physical-quantity-id") {
      // ToInt gives 0 for text that does not start with a number, so "abc" is rejected by the same
      // test as "0" and "-3".
      int pq_id = ToInt(value);
      if (pq_id <= 0)
        return Report("invalid physical-quantity-id of <physical-quantity>: " + value);
      pq_->pq_id_ = pq_id;
    } else if (name == "type") {
      if (value == "state") {
        pq_->type_ = PQ::kState;
      } else if (value == "variable-parameter") {
        pq_->type_ = PQ::kVariableParameter;
      } else if (value == "static-parameter") {
        pq_->type_ = PQ::kStaticParameter;
      } else if (value == "timeseries") {
        pq_->type_ = PQ::kTimeseries;
      } else if (value == "func-expression" || value == "nominal" || value == "morphology") {
        // Quantities of these kinds take no part in a simulation.
        skip = true;
        // Any result but kPassOver ends the visit, so attributes after this one are not examined.
        // The flag tells this stop apart from an error.
        return 1;
      } else {
        return Report("unknown type fo <physical-quantity>: " + value);
      }
    }
    return kPassOver;
  });
  // The flag has to be tested before the result: the visit ended with 1, and returning that would
  // leave the cursor at this element instead of moving past its content.
  if (skip) return Skip();
  if (result != kPassOver) return result;
  // 0 can stand for a missing id because the handler lets only positive ids through.
  if (pq_->pq_id_ == 0) return Report("missing physical-quantity-id of <physical-quantity>");
  if (pq_->type_ == PQ::kUnknown)
    return Report("missing type of <physical-quantity>: " + ModuleIdText() + ":" +
                  std::to_string(pq_->pq_id_));

  int status = Walk([this](const char* name) {
    if (Is(name, "name")) return ReadPqName();
    if (Is(name, "max-delay")) return ReadMaxDelay();
    if (Is(name, "value-type-set")) return ReadValueTypeSet();
    if (Is(name, "initial-value")) return ReadInitialValue();
    if (Is(name, "implementation")) return ReadImplementation();
    return kPassOver;
  });
  // Rows are written only after the walk has ended with a positive status, so a quantity that
  // fails halfway leaves no pqs row.
  if (status <= 0) return status;
  return SavePqRows();
}

// Writes the rows of the quantity whose end tag the cursor stands on. The dumpers, the
// reference and the bridge are released, so that nothing carries over into the next
// quantity: a row of ivs, impls or extras is written only for a definition of this one.
int Reader::SavePqRows() {
  // The name can be checked only now, since the children may come in any order.
  if (!pq_->name_)
    return Report("missing <name> of <physical-quantity>: " + ModuleIdText() + ":" +
                  std::to_string(pq_->pq_id_));
  // The pqs row goes first because the saves below all take pq_ as the quantity their rows belong
  // to.
  if (!dd_->SavePq(module_.get(), pq_.get())) return -2;
  // The dumper, not iv_, shows that this quantity had a definition, because iv_ keeps its object
  // after the save. If quantity 1 has an initial value and quantity 2 has none, iv_ is still set
  // for quantity 2, but iv_dumper_ is empty and no row is written. The same holds for impl_ and
  // extra_.
  if (iv_dumper_) {
    // A definition that is not proper is left out without an error, and the remaining rows are
    // still written.
    if (iv_->IsProper() && !dd_->SaveInitialValue(pq_.get(), iv_.get())) return -2;
    iv_dumper_.reset();
  }
  if (impl_dumper_) {
    if (impl_->IsProper() && !dd_->SaveImplementation(pq_.get(), impl_.get())) return -2;
    impl_dumper_.reset();
  }
  // A reference has no dumper, so the object itself is the sign that one was read. It must be
  // released after the save, or the next quantity would get the same row. The bridge below works
  // alike.
  if (ref_) {
    if (!dd_->SaveReference(pq_.get(), ref_.get())) return -2;
    ref_.reset();
  }
  if (extra_dumper_) {
    if (extra_->IsProper() && !dd_->SaveExtraImplementation(pq_.get(), extra_.get())) return -2;
    extra_dumper_.reset();
  }
  if (bridge_) {
    if (!dd_->SaveBridge(pq_.get(), bridge_.get())) return -2;
    bridge_.reset();
  }
  return Advance();
}

// The name has to be non-empty and within the range of IsPrintable. Otherwise the -2 of Report is
// passed up and the quantity is not saved.
int Reader::ReadPqName() {
  std::string text = ElementText();
  if (text.empty()) return Report("empty name of a physical-quantity in module " + ModuleIdText());
  if (!IsPrintable(text))
    return Report("a physical-quantity's name in " + ModuleIdText() +
                  " contains invalid character: \"" + text + "\"");
  pq_->name_ = text;
  return Skip();
}

// The delay is kept as text and is not converted to a number. Unlike an empty text, an invalid
// character is an error.
int Reader::ReadMaxDelay() {
  std::string text = ElementText();
  if (text.empty()) {
    // Only a warning: the quantity is stored without a maximal delay.
    Report("empty max-delay of a physical-quantity in module " + ModuleIdText());
    return Skip();
  }
  if (!IsPrintable(text))
    return Report("max-delay in " + ModuleIdText() + " contains invalid character: \"" + text +
                  "\"");
  pq_->max_delay_ = text;
  return Skip();
}

int Reader::ReadValueTypeSet() {
  if (AtEmptyElement()) return Report("missing <value-type>");
  int status = Walk([this](const char* name) {
    if (Is(name, "value-type")) return ReadValueType();
    return Report(std::string("unknown child of <value-type-set>: ") + name);
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadValueType() {
  bool found = false;
  // The result can be dropped because the handler has no error to return, and found tells whether
  // a unit was seen. With several value types in one set, the last unit-id replaces the earlier
  // ones.
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name != "unit-id") return kPassOver;
    pq_->unit_id_ = value;
    found = true;
    return 1;
  });
  if (!found) return Report("missing unit-id of <value-type>");
  // Only the attributes are read: whatever the value type holds is skipped.
  return Skip();
}

// Starts with a new iv_, so text from an earlier quantity cannot mix with this one. A child other
// than a definition is an error.
int Reader::ReadInitialValue() {
  // An empty element holds no definition. It is stepped over, and since no dumper is made here it
  // leads to no ivs row.
  if (AtEmptyElement()) return Advance();
  iv_dumper_.reset();
  iv_.reset(new InitialValue);
  int status = Walk([this](const char* name) {
    if (Is(name, "definition")) {
      iv_dumper_.reset(new phml::DefinitionDumper<InitialValue>(text_reader_, iv_.get()));
      return iv_dumper_->Read(0);
    }
    return Report(std::string("unknown child element of <initial-value>: ") + name);
  });
  return status > 0 ? Advance() : status;
}

// Hands on the parts an implementation may hold. They land in separate members, so one element can
// lead to several rows, such as an impls row and an extras row. Children with other names are
// passed over rather than reported.
int Reader::ReadImplementation() {
  impl_dumper_.reset();
  impl_.reset(new Implementation);
  int status = Walk([this](const char* name) {
    if (Is(name, "definition")) return ReadDefinitionOfImplementation();
    if (Is(name, "extra-implementation")) return ReadExtraImplementation();
    if (Is(name, "bridge")) return ReadBridge();
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

// Picks one of three ways from the attributes: a bridge assignment is skipped, a reference
// assignment fills ref_, and everything else goes to the dumper. For example, type "assign" with
// format "reference" leads to ReadReference, while another type with the same format is dumped.
int Reader::ReadDefinitionOfImplementation() {
  Text type, sub_type, format;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "type") {
      type = value;
    } else if (name == "sub-type") {
      sub_type = value;
    } else if (name == "format") {
      format = value;
    }
    return kPassOver;
  });
  // This test comes first, so a definition with both sub-type "bridge" and format "reference" is
  // skipped. The data of a bridge is taken by ReadBridge.
  if (type == "assign" && sub_type == "bridge") return Skip();
  // No dumper is made on this path, so the definition yields a reference row and no impls row.
  if (type == "assign" && format == "reference") {
    int status = Walk([this](const char* name) {
      if (Is(name, "reference")) return ReadReference();
      return kPassOver;
    });
    return status > 0 ? Advance() : status;
  }
  // The attributes have been examined here: the dumper starts from the last one, so it
  // writes every definition that reaches this point, whatever its type.
  while (xmlTextReaderMoveToNextAttribute(text_reader_) == 1) {
  }
  impl_dumper_.reset(new phml::DefinitionDumper<Implementation>(text_reader_, impl_.get()));
  return impl_dumper_->Read(0);
}

// Replaces any reference read before, so the last one in a quantity is the one SavePqRows writes.
int Reader::ReadReference() {
  ref_.reset(new Reference);
  int result = VisitAttributes([this](const std::string& name, const std::string& value) {
    if (name == "port-id") {
      // Ids count from 1: "12" is stored as 12, while "p1" becomes 0 and is reported.
      ref_->port_id_ = ToInt(value);
      if (ref_->port_id_ <= 0) return Report("invalid port-id of <reference>: " + value);
    } else if (name == "timeseries-id") {
      ref_->timeseries_id_ = ToInt(value);
      if (ref_->timeseries_id_ <= 0)
        return Report("invalid timeseries-id of <reference>: " + value);
    } else if (name == "element-id") {
      ref_->element_id_ = value;
    } else {
      return Report("unknown attribute of <reference>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  return Skip();
}

// Checks type and order before the definition is read. The old dumper is dropped first, so a
// skipped element leaves no sign of a definition for SavePqRows.
int Reader::ReadExtraImplementation() {
  extra_dumper_.reset();
  extra_.reset(new ExtraImplementation);
  bool skip = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "type") {
      if (value == "multiple-input-assignment") {
        // The whole element is passed over, and an order is not demanded of it.
        skip = true;
        return 1;
      }
    } else if (name == "order") {
      if (value == "before" || value == "after") {
        extra_->order_ = value;
      } else if (value.empty()) {
        // The -2 of Report is dropped here, so the visit goes on. As order_ stays unset, the check
        // after the visit rejects the element, unless a later type attribute causes it to be
        // skipped.
        Report("empty value of order of <extra-implementation> of " +
               (pq_->name_ ? *pq_->name_ : std::string()) + " in " + ModuleIdText());
      } else {
        return Report("unknown value of order: " + value);
      }
    } else {
      return Report("unknown attribute of <extra-implementation>: " + name);
    }
    return kPassOver;
  });
  if (skip) return Skip();
  if (result != kPassOver) return result;
  if (!extra_->order_) return Report("missing order of <extra-implementation>");
  int status = Walk([this](const char* name) {
    if (Is(name, "definition")) {
      extra_dumper_.reset(
          new phml::DefinitionDumper<ExtraImplementation>(text_reader_, extra_.get()));
      return extra_dumper_->Read(0);
    }
    return Report(std::string("unknown child element of <extra-implementation>: ") + name);
  });
  return status > 0 ? Advance() : status;
}

// Both the sub-type and the direction must be known before the walk, because ReadConnector
// dereferences the sub-type to compare it.
int Reader::ReadBridge() {
  bridge_.reset(new Bridge);
  int result = VisitAttributes([this](const std::string& name, const std::string& value) {
    if (name == "type") {
      // The type is checked but not stored, and a bridge without one is accepted.
      if (value != "sbml") return Report("unknown type of <bridge>: " + value);
    } else if (name == "sub-type") {
      if (value != "species" && value != "parameter")
        return Report("unknown sub-type of <bridge>: " + value);
      bridge_->sub_type_ = value;
    } else if (name == "direction") {
      if (value != "get" && value != "set")
        return Report("unknown direction of <bridge>: " + value);
      bridge_->direction_ = value;
    } else {
      return Report("unknown attribute of <bridge>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!bridge_->sub_type_) return Report("missing sub-type of <bridge>");
  if (!bridge_->direction_) return Report("missing direction of <bridge>");
  int status = Walk([this](const char* name) {
    if (Is(name, "connector")) return ReadConnector();
    return Report(std::string("unknown child element of <bridge>: ") + name);
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadConnector() {
  bool skip = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "type") {
      if (value == "parameter" || value == "species") {
        // In a bridge of sub-type "species", a connector of type "parameter" is an error. A
        // connector without a type attribute is not compared.
        if (value != *bridge_->sub_type_)
          return Report("mismatch between bridge's sub-type and connector's type");
      } else if (value == "reaction") {
        // A reaction is not a quantity: no connector is kept.
        skip = true;
        // The bridge object stays in place, so SavePqRows still writes its row.
        return 1;
      } else {
        return Report("unknown type of <connector>: " + value);
      }
    } else {
      return Report("unknown attribute of <connector>: " + name);
    }
    return kPassOver;
  });
  if (skip) return Skip();
  if (result != kPassOver) return result;
  std::string text;
  // The text stays empty for an element without content, so both that case and a blank body end in
  // the same report.
  if (!AtEmptyElement()) text = ElementText();
  if (text.empty()) return Report("missing body of <connector>");
  bridge_->connector_ = text;
  return Skip();
}

}  // namespace loader
