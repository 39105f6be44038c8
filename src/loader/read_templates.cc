// Templates, instances with their target modules, and edges.
#include <cstring>
#include <string>

#include "loader/reader.h"

namespace loader {

// Reads the elements that place and connect modules: templates, instances with the target modules
// inside them, and edges. A template comes from attributes alone and is saved at once. An instance
// is saved as soon as its instance-of child is read, because the target modules that follow are
// stored against it. An edge is saved only after its walk, when both ends have been collected in
// edge_. Members instance_ and edge_ carry the half-read element from the outer reader to the
// readers of its children.
int Reader::ReadTemplate() {
  Template t;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "template-id") {
      t.template_id_ = value;
    } else if (name == "ref-module-id") {
      t.ref_module_id_ = value;
    } else {
      return Report("unknown attribute of <template>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!t.template_id_) return Report("missing template-id of <template>");
  if (!t.ref_module_id_) return Report("missing ref-module-id of <template>: " + *t.template_id_);
  if (!dd_->SaveTemplate(&t)) return -2;
  return Skip();
}

// Only the attributes are taken here. The row is written by ReadInstanceOf, so an instance without
// an instance-of child gets none.
int Reader::ReadInstance() {
  instance_.reset(new Instance);
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "module-id") {
      instance_->module_id_ = value;
    } else if (name == "label") {
      instance_->label_ = value;
    } else {
      return Report("unknown attribute of <instance>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  // Checked before the walk because the child readers dereference the module id in their messages.
  if (!instance_->module_id_) return Report("missing module-id of <instance>");
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "instance-of") == 0) return ReadInstanceOf();
    if (std::strcmp(name, "target-module") == 0) return ReadTargetModule();
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadInstanceOf() {
  Text template_id;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "template-id") template_id = value;
    return kPassOver;
  });
  if (!template_id)
    return Report("missing template-id of <instance-of>: " + *instance_->module_id_);
  instance_->template_id_ = template_id;
  // Saving now instead of at the end tag lets a later target-module pass its IsSaved check.
  if (!dd_->SaveInstance(instance_.get())) return -2;
  return Skip();
}

int Reader::ReadTargetModule() {
  TargetModule tm;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "module-id") tm.module_id_ = value;
    return kPassOver;
  });
  if (!tm.module_id_)
    return Report("missing module-id of <target-module>: " + *instance_->module_id_);
  // This enforces the order of the children: instance-of has to come before target-module, since
  // that is where the instance is saved.
  if (!instance_->IsSaved())
    return Report("instance is not saved yet: " + *instance_->module_id_);
  // The target module is saved before the walk because ReadTargetPq saves its values against tm.
  if (!dd_->SaveTargetModule(instance_.get(), &tm)) return -2;
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, "target-physical-quantity") == 0) return ReadTargetPq(&tm);
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadEdge() {
  edge_.reset();
  bool other_type = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    // These two attributes are allowed but not stored.
    if (name == "edge-id" || name == "multiple") return kPassOver;
    if (name != "type") return Report("unknown attribute of <edge>: " + name);
    if (value == "functional") {
      edge_.reset(new Edge(Edge::kFunctional));
    } else if (value == "forwarding") {
      edge_.reset(new Edge(Edge::kForwarding));
    } else {
      other_type = true;
      // Ends the visit early; the flag then has the edge skipped instead of 1 being returned as a
      // status.
      return 1;
    }
    return kPassOver;
  });
  // An edge of another type is no connection between ports: it is passed over whole.
  if (other_type) return Skip();
  if (result != kPassOver) return result;
  // Must come before the walk, because ReadTail and ReadHead write through edge_.
  if (!edge_) return Report("missing type of <edge>");
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "tail") == 0) return ReadTail();
    if (std::strcmp(name, "head") == 0) return ReadHead();
    return kPassOver;
  });
  if (status <= 0) return status;
  // The edge passes follow both sides of every edge, so an edge needs both.
  if (!edge_->tail_module_id_) return Report("missing <tail> of <edge>");
  if (!edge_->head_module_id_) return Report("missing <head> of <edge>");
  if (!dd_->SaveEdge(edge_.get())) return -2;
  return Advance();
}

// Shared by both ends of an edge, with side used only for the messages. The values are gathered in
// locals and copied out after all checks, so a rejected side leaves the edge unchanged.
int Reader::ReadEdgeSide(const char* side, Text* module_id, Text* port_id) {
  Text module, port;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "module-id") {
      module = value;
    } else if (name == "port-id") {
      port = value;
    } else {
      return Report(std::string("unknown attribute of <") + side + ">: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!module) return Report(std::string("missing module-id of <") + side + ">");
  if (!port) return Report(std::string("missing port-id of <") + side + ">");
  *module_id = module;
  *port_id = port;
  return Skip();
}

int Reader::ReadTail() {
  return ReadEdgeSide("tail", &edge_->tail_module_id_, &edge_->tail_port_id_);
}

int Reader::ReadHead() {
  return ReadEdgeSide("head", &edge_->head_module_id_, &edge_->head_port_id_);
}

}  // namespace loader
