// Units with their elements, the numerical configuration and the time discretizations.
#include <cstring>
#include <string>

#include "loader/reader.h"

namespace loader {

namespace {

// Reads units with their elements, and the settings for numerical computation. A unit is saved
// when its name is read, since its elements are stored against that row. The configuration works
// the other way round: its child readers fill one NumericalConfiguration, which is saved after the
// walk. A time discretization is saved by its own reader, either for a module or, with a null
// module id, for the whole document. Attribute and body texts are checked on the way, and most
// problems end the read with -2.
struct Prefix {
  const char* name;
  int factor;
};

// The SI prefixes an element may carry, with the power of ten each stands for.
const Prefix kPrefixes[] = {
    {"yotta", 24}, {"zetta", 21}, {"exa", 18},    {"peta", 15},   {"tera", 12},
    {"giga", 9},   {"mega", 6},   {"kilo", 3},    {"hecto", 2},   {"deca", 1},
    {"deci", -1},  {"centi", -2}, {"milli", -3},  {"micro", -6},  {"nano", -9},
    {"pico", -12}, {"femto", -15}, {"atto", -18}, {"zepto", -21}, {"yocto", -24},
};

// The match is exact and respects case: "milli" gives the entry with factor -3, while "m" or
// "Milli" gives null. The pointer refers to the static table, so the caller does not own it.
const Prefix* FindPrefix(const std::string& name) {
  for (const Prefix& prefix : kPrefixes) {
    if (name == prefix.name) return &prefix;
  }
  return nullptr;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The id must be known before the walk, because the readers of the name and the elements use it.
// Attributes other than unit-id are ignored.
int Reader::ReadUnit() {
  Unit unit;
  bool has_id = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name != "unit-id") return kPassOver;
    unit.unit_id_ = ToInt(value);
    if (unit.unit_id_ < 0) return Report("invalid unit-id " + std::to_string(unit.unit_id_));
    has_id = true;
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!has_id) return Report("missing unit-id of <unit>");
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, "name") == 0) return ReadUnitName(&unit);
    if (std::strcmp(name, "element") == 0) return ReadElement(&unit);
    return Report(std::string("unknown child of <unit>: ") + name);
  });
  if (status <= 0) return status;
  // ReadUnitName sets the name just before it saves the unit, so a name that is present here means
  // the save was made as well.
  if (!unit.name_) return Report("missing <name> of <unit>");
  return Advance();
}

// An empty text passes IsPrintable and is stored as the name. A second name element inside the
// same unit is rejected too, because its id is already in the set.
int Reader::ReadUnitName(Unit* unit) {
  std::string text = ElementText();
  if (!IsPrintable(text)) return Report("unit name contains invalid character: " + Quoted(text));
  // A second row under one unit id would count every quantity of that unit twice in the
  // names view, so a unit id names one unit only.
  if (!unit_ids_.insert(unit->unit_id_).second)
    return Report("unit-id given twice: " + std::to_string(unit->unit_id_));
  unit->name_ = text;
  if (!dd_->SaveUnit(unit)) return -2;
  return Skip();
}

// The name has to come before the elements in the document: rowid_ is still 0 until the unit has
// been saved.
int Reader::ReadElement(const Unit* unit) {
  if (unit->rowid_ == 0) return Report("<element> comes before <name> of <unit>");
  Element element;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "unit-id") {
      int id = ToInt(value);
      if (id < 0) return Report("invalid unit-id of <element>");
      // A unit cannot be built from itself: inside unit 5, an element with unit-id 5 is reported.
      if (id == unit->unit_id_)
        return Report("unit with unit-id " + std::to_string(id) +
                      " is ill-defined by <element> with its own unit-id");
      element.unit_id_ = id;
    } else if (name == "exponent") {
      element.exponent_ = ToReal(value);
    } else if (name == "multiplier") {
      element.multiplier_ = ToReal(value);
    } else if (name == "offset") {
      element.offset_ = ToReal(value);
    } else if (name == "prefix") {
      const Prefix* prefix = FindPrefix(value);
      if (!prefix) return Report("unknown prefix of <element>: " + value);
      // Only the power of ten is kept, so "kilo" is stored as 3 and not as 1000.
      element.factor_ = prefix->factor;
    } else {
      return Report("unknown attribute of <element>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (element.unit_id_ == 0) return Report("missing unit-id of <element>");
  if (!dd_->SaveElement(unit, &element)) return -2;
  return Skip();
}

// The children may come in any order, as each one fills its own fields of nc. The single row is
// written after the walk.
int Reader::ReadNumericalConfiguration() {
  NumericalConfiguration nc;
  int status = Walk([&](const char* name) {
    // The null module id marks a discretization that belongs to no module; ReadProperty passes the
    // id of its module instead.
    if (std::strcmp(name, "time-discretization") == 0) return ReadTimeDiscretization(nullptr);
    if (std::strcmp(name, "algorithm") == 0) return ReadAlgorithm(&nc);
    if (std::strcmp(name, "simulation-time-span") == 0) return ReadSimulationTimeSpan(&nc);
    return Report(std::string("unknown child of <numerical-configuration>: ") + name);
  });
  if (status <= 0) return status;
  if (!dd_->SaveNumericalConfiguration(&nc)) return -2;
  return Advance();
}

int Reader::ReadAlgorithm(NumericalConfiguration* nc) {
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, "random-generator") == 0) return ReadRandomGenerator(nc);
    if (std::strcmp(name, "integration") == 0) return ReadIntegration(nc);
    return Report(std::string("unknown child of <algorithm>: ") + name);
  });
  return status > 0 ? Advance() : status;
}

// The name is required and the seed is optional. Both are kept as text, and a type attribute is
// accepted without being stored.
int Reader::ReadRandomGenerator(NumericalConfiguration* nc) {
  bool has_name = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "type") return kPassOver;
    if (name == "name") {
      nc->rg_name_ = value;
      has_name = true;
    } else if (name == "seed") {
      nc->rg_seed_ = value;
    } else {
      return Report("unknown attribute of <random-generator>: " + name);
    }
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!has_name) return Report("missing name of <random-generator>");
  return Skip();
}

int Reader::ReadIntegration(NumericalConfiguration* nc) {
  bool has_name = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name != "name") return Report("unknown attribute of <integration>: " + name);
    nc->integration_ = value;
    has_name = true;
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!has_name) return Report("missing name of <integration>");
  return Skip();
}

// Takes the unit from the attribute and the length from the body. The body stays text, so only its
// characters are checked, not whether it is a number.
int Reader::ReadSimulationTimeSpan(NumericalConfiguration* nc) {
  bool has_unit = false;
  int result = VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name != "unit-id") return kPassOver;
    int id = ToInt(value);
    // Text without a leading number becomes 0 in ToInt and is rejected together with 0 and
    // negative ids.
    if (id < 1) return Report("invalid unit-id of <simulation-time-span>: " + value);
    nc->sts_unit_id_ = id;
    has_unit = true;
    return kPassOver;
  });
  if (result != kPassOver) return result;
  if (!has_unit) return Report("missing unit-id of <simulation-time-span>");
  std::string text = ElementText();
  if (!IsPrintable(text))
    return Report("<simulation-time-span> contains invalid character: " + Quoted(text));
  nc->sts_value_ = text;
  return Skip();
}

// Problems with the unit or an empty step are only reported, and the read goes on without a row
// for this discretization. The module_id may be null and is handed on to the save.
int Reader::ReadTimeDiscretization(const Text* module_id) {
  if (AtEmptyElement()) return Advance();
  TimeDiscretization td;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "unit-id") {
      int id = ToInt(value);
      if (id < 1) {
        Report("invalid unit-id of <time-discretization>");
        // With 0 the test before the save fails, so the report is the only effect of a bad unit.
        td.unit_id_ = 0;
      } else {
        td.unit_id_ = id;
      }
    }
    return kPassOver;
  });
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, "step") == 0) return ReadStep(&td);
    return kPassOver;
  });
  if (status <= 0) return status;
  // A row needs both a valid unit and a step. If either is absent, nothing is written and the read
  // continues normally.
  if (td.unit_id_ >= 1 && td.step_ && !dd_->SaveTimeDiscretization(&td, module_id)) return -2;
  return Advance();
}

// An empty body counts as a warning: step_ stays unset and the walk goes on. An invalid character
// is an error and returns -2.
int Reader::ReadStep(TimeDiscretization* td) {
  std::string text = ElementText();
  if (text.empty()) {
    Report("missing body of <step>");
    return Skip();
  }
  if (!IsPrintable(text)) return Report("<step> contains invalid character: " + Quoted(text));
  td->step_ = text;
  return Skip();
}

}  // namespace loader
