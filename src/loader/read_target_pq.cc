// The target values that an instance gives to physical quantities of a target module.
#include <cstring>
#include <string>

#include "loader/reader.h"
#include "phml/definition_dumper.h"

namespace loader {

int Reader::ReadTargetPq(const TargetModule* tm) {
  bool has_id = false;
  int pq_id = 0;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name != "physical-quantity-id") return kPassOver;
    pq_id = ToInt(value);
    if (pq_id <= 0)
      return Report("invalid physical-quantity-id of <target-physical-quantity>: " +
                    *tm->module_id_);
    has_id = true;
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!has_id)
    return Report("missing physical-quantity-id of <target-physical-quantity>: " +
                  *tm->module_id_);
  // Each definition inside appends its math text to the target value's.
  TargetPq tpq(pq_id);
  phml::DefinitionDumper<TargetPq> dumper(text_reader_, &tpq);
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, "definition") == 0) return dumper.Read(0);
    return kPassOver;
  });
  if (status <= 0) return status;
  if (!dd_->SaveTargetPq(tm, &tpq)) return -2;
  return Advance();
}

}  // namespace loader
