// The document walk down to the module level: the sections, and each module with its
// property (name, capsulation, template state, own time discretization).
#include "loader/reader.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace loader {

// Drives the walk over the document and hands each section to the reader of its elements. Read
// looks for the section elements, ReadSet runs one element reader per child, and ReadModule passes
// the parts of a module on to further readers. They share the cursor and module_, the module being
// read. A positive status means that the cursor has moved on and reading may continue; other
// values are passed up until Read returns them. The text helpers at the end are used by the
// element readers too.
Reader::Reader(const boost::filesystem::path& path, xmlTextReaderPtr text_reader, sqlite3* db)
    : Cursor(text_reader), path_(path), text_reader_(text_reader), dd_(new DatabaseDriver(db)) {}

// The reader takes ownership of the xmlTextReader it was given and frees it here. xmlCleanupParser
// releases state that libxml2 keeps for the whole process, not just for this reader.
Reader::~Reader() {
  xmlFreeTextReader(text_reader_);
  xmlCleanupParser();
}

// Sections are accepted in any order. The last status is returned, so a -2 from a section ends the
// loop and reaches the caller.
int Reader::Read() {
  int status = Advance();
  while (status > 0) {
    if (AtElement()) {
      const char* name = LocalName();
      if (std::strcmp(name, "header") == 0) {
        status = ReadHeader();
        // The section reader has already moved the cursor past its end tag. Going on to the
        // Advance below would lose the node it stands on, which may be the next section.
        continue;
      }
      if (std::strcmp(name, "unit-set") == 0) {
        status = ReadUnitSet();
        continue;
      }
      if (std::strcmp(name, "module-set") == 0) {
        status = ReadModuleSet();
        continue;
      }
      if (std::strcmp(name, "template-set") == 0) {
        status = ReadTemplateSet();
        continue;
      }
      if (std::strcmp(name, "instance-set") == 0) {
        status = ReadInstanceSet();
        continue;
      }
      if (std::strcmp(name, "edge-set") == 0) {
        status = ReadEdgeSet();
        continue;
      }
    }
    status = Advance();
  }
  return status;
}

// Reads a section whose children must all have one name, calling the given member function for
// each. The name of the set is used only in the message about another child.
int Reader::ReadSet(const char* set, const char* child, int (Reader::*read)()) {
  int status = Walk([&](const char* name) {
    if (std::strcmp(name, child) == 0) return (this->*read)();
    return Report(std::string("unknown child of <") + set + ">: " + name);
  });
  return status > 0 ? Advance() : status;
}

// Children other than the numerical configuration are passed over, whereas ReadSet reports them.
int Reader::ReadHeader() {
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "numerical-configuration") == 0) return ReadNumericalConfiguration();
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadUnitSet() { return ReadSet("unit-set", "unit", &Reader::ReadUnit); }

int Reader::ReadModuleSet() { return ReadSet("module-set", "module", &Reader::ReadModule); }

int Reader::ReadTemplateSet() {
  return ReadSet("template-set", "template", &Reader::ReadTemplate);
}

int Reader::ReadInstanceSet() {
  return ReadSet("instance-set", "instance", &Reader::ReadInstance);
}

int Reader::ReadEdgeSet() { return ReadSet("edge-set", "edge", &Reader::ReadEdge); }

// Creates the module that the readers of its parts refer to through module_. Id and type are
// checked before the walk, as those readers dereference the id. Children with other names are
// passed over.
int Reader::ReadModule() {
  module_.reset(new Module);
  VisitAttributes([this](const std::string& name, const std::string& value) {
    if (name == "module-id") {
      module_->module_id_ = value;
    } else if (name == "type") {
      module_->type_ = value;
    }
    return kPassOver;
  });
  if (!module_->module_id_) return Report("missing module-id of <module>");
  if (!module_->type_) return Report("missing type of <module>: " + *module_->module_id_);
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "property") == 0) return ReadProperty();
    if (std::strcmp(name, "port") == 0) return ReadPort();
    if (std::strcmp(name, "import") == 0) return ReadImport();
    if (std::strcmp(name, "timeseries") == 0) return ReadTimeseries();
    // The physical quantities of the module (read_pq.cc).
    if (std::strcmp(name, "physical-quantity") == 0) return ReadPQ();
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

// Collects name, capsulation and template state in module_, and writes the module row when the
// property ends, not when the module does.
int Reader::ReadProperty() {
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "name") == 0) return ReadModuleName();
    if (std::strcmp(name, "capsulation") == 0) return ReadCapsulation();
    if (std::strcmp(name, "template") == 0) return ReadModuleTemplate();
    if (std::strcmp(name, "time-discretization") == 0)
      return ReadTimeDiscretization(&module_->module_id_);
    return kPassOver;
  });
  if (status <= 0) return status;
  if (!dd_->SaveModule(module_.get())) return -2;
  return Advance();
}

// Only line breaks are refused, so unlike names checked with IsPrintable, a module name may hold
// characters outside ASCII. An empty name is stored as well.
int Reader::ReadModuleName() {
  std::string text = ElementText();
  if (text.find_first_of("\n\r") != std::string::npos)
    return Report("name contains invalid character: \"" + text + "\"");
  module_->name_ = text;
  return Skip();
}

int Reader::ReadCapsulation() {
  int status = Walk([this](const char* name) {
    if (std::strcmp(name, "capsulated-by") == 0) return ReadCapsulatedBy();
    return kPassOver;
  });
  return status > 0 ? Advance() : status;
}

int Reader::ReadCapsulatedBy() {
  Text module_id;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "module-id") module_id = value;
    return kPassOver;
  });
  if (!module_id) return Report("missing module-id of <capsulated-by>");
  module_->capsulated_by_ = module_id;
  return Skip();
}

// Takes the template state and lets the property's walk go on into the element's content.
int Reader::ReadModuleTemplate() {
  Text state;
  VisitAttributes([&](const std::string& name, const std::string& value) {
    if (name == "state") state = value;
    return kPassOver;
  });
  if (!state) return Report("missing state of <template>");
  module_->template_state_ = state;
  return kPassOver;
}

// Reads a leading decimal number and ignores what follows: "12x" gives 12 and "x" gives 0. Callers
// that require positive ids rely on that 0 to reject bad text.
int ToInt(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  // A long may be wider than an int, so values outside the range are clamped before the cast:
  // 3000000000 becomes INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Text without a number gives 0.0, and trailing characters are ignored. No error is reported for
// either.
double ToReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Accepts the ASCII range from space to tilde. Tabs, line breaks and the bytes of multi-byte UTF-8
// characters fail, while an empty text passes, so callers that need content test for that
// themselves.
bool IsPrintable(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// Returns the error status so that a reader or handler can report and stop in one statement. A
// caller that only wants to warn ignores the value.
int Report(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return -2;
}

}  // namespace loader
