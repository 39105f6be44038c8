// The PHSP reader: the document loop, the elements of a parameter set and the task
// databases they fill.
#include "workspace/phsp_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "base/rational.h"
#include "db/driver.h"
#include "jobs/batch_rules.h"
#include "mathml/math_dumper.h"
#include "number_text.h"
#include "utf8path.h"
#include "xml/cursor.h"
#include "workspace/names.h"
#include "workspace/task.h"
#include "workspace/transaction.h"

namespace workspace {

namespace fs = boost::filesystem;

namespace {


// Prints the line on standard error; -2, the status of a failure already reported.
int Report(const std::string& message) {
  std::cerr << message << '\n';
  return -2;
}

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// The attributes of <model>.
struct Model {
  std::optional<std::string> format_;
  std::optional<std::string> iref_;
};

// The attribute of <parameter>.
struct Parameter {
  std::optional<std::string> name_;
};

// The attributes of <range>.
struct Range {
  enum Type { kUnspecified = 0, kInterval = 1, kEnum = 2 };
  Type type_ = kUnspecified;
  base::Rational lower_, upper_, step_;

  // The type and the interval checks; false after the message.
  bool IsValid() const;
};

bool Range::IsValid() const {
  if (type_ == kUnspecified) return Report("missing type of <range>"), false;
  if (type_ != kInterval) return true;
  if (upper_ < lower_) {
    std::ostringstream os;
    os << "the upper value (" << upper_ << ") is smaller than the lower one (" << lower_ << ")";
    return Report(os.str()), false;
  }
  if (step_ <= base::Rational()) {
    std::ostringstream os;
    os << "the step value is non-positive: " << step_;
    return Report(os.str()), false;
  }
  return true;
}

// The attributes of <target>.
struct Target {
  std::optional<std::string> uuid_;
  int physical_quantity_id_ = 0;
  std::optional<std::string> species_id_;
  std::optional<std::string> parameter_id_;
  std::optional<std::string> reaction_id_;
};

// Counts the elements directly inside one <math>: a value is one expression.
class Handler {
 public:
  int Handle(int status) {
    if (++count_ > 1) return Report("two or more elements in <math>");
    return status;
  }

 private:
  int count_ = 0;
};

// The values of an interval range, lower, lower + step, ... up to upper, each in its
// shortest exact text, joined by commas. Nullopt after a message when a value cannot be
// held exactly.
std::optional<std::string> IntervalText(const Range& range) {
  std::string text;
  base::Rational value = range.lower_;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // A valid interval may list billions of values; the fuzzing build stops early instead.
  constexpr long kMaxFuzzedValues = 100000;
  long count = 0;
#endif
  for (;;) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (++count > kMaxFuzzedValues) {
      Report("more than " + std::to_string(kMaxFuzzedValues) + " values of <range>");
      return std::nullopt;
    }
#endif
    if (!text.empty()) text += ',';
    text += ShortestText(value.ToDouble());
    base::Rational next;
    if (!base::Rational::Add(value, range.step_, &next)) {
      // The exact sum does not fit; when even its approximation is past the upper value,
      // the interval simply ends here.
      if (value.ToDouble() + range.step_.ToDouble() > range.upper_.ToDouble()) break;
      std::ostringstream os;
      os << "the values of <range> leave the range of rational numbers: " << value << " + "
         << range.step_;
      Report(os.str());
      return std::nullopt;
    }
    if (next > range.upper_) break;
    value = next;
  }
  return text;
}

class Reader {
 public:
  Reader(xmlTextReaderPtr text_reader, sqlite3* db, fs::path base)
      : text_reader_(text_reader), db_(db), base_(std::move(base)) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The document loop: the exit status of the program.
  int Read();

 private:
  int Next() { return xmlTextReaderRead(text_reader_); }
  std::string LocalName() const { return Text(xmlTextReaderConstLocalName(text_reader_)); }
  bool IsElement() const { return xmlTextReaderNodeType(text_reader_) == XML_READER_TYPE_ELEMENT; }

  // Calls attribute(local name, value) for each attribute of the element the reader stands
  // on, namespace declarations left out, until one returns a negative status; the reader
  // is back on the element afterwards (the shared cursor's visit). The first negative
  // status, or 1.
  template <class F>
  int EachAttribute(F attribute);

  // Reads the content of the element the reader stands on, handing every element met inside
  // it to element(local name), which returns the read status with the reader on the next
  // node to examine (so an element it passes over by reading one node is stepped into: its
  // children are met in turn). Text inside is appended to *text when given. Stops on the
  // element's end tag (on the element itself when it is empty) with a positive status, or
  // returns the first status that is not positive.
  template <class F>
  int ReadChildren(F element, std::string* text = nullptr);

  int PrintRules();
  int ReadModel();
  int ReadParameterSet(int n);
  int ReadParameter(int n);
  int ReadRange(int n, const std::string& parameter);
  int ReadTargetSet(int n);
  int ReadTarget(int n);
  int ReadValue(std::string* buffer);

  // The highest task whose model source is iref: 1 with *n set, 0 when there is none, -2
  // after a message.
  int FindTask(const std::string& iref, int* n);
  // Prepares sql; the statement, or null after the message naming the line.
  std::unique_ptr<db::Statement> Prepare(const std::string& sql, int line);
  // Binds the texts in order and steps the statement once; 1, or -2 after the message.
  int Run(db::Statement* stmt, const std::vector<std::string>& texts);
  // Executes sql; 1, or -2 after failure and SQLite's error text.
  int Exec(const std::string& sql, const char* failure);

  xmlTextReaderPtr text_reader_;
  sqlite3* db_;
  fs::path base_;
  std::map<int, std::string> tasks_;  // task number to the model file's absolute path
};

template <class F>
int Reader::EachAttribute(F attribute) {
  int result = xml::Cursor(text_reader_).VisitAttributes(
      [&](const std::string& name, const std::string& value) {
        int status = attribute(name, value);
        return status < 0 ? status : xml::Cursor::kPassOver;
      });
  return result == xml::Cursor::kPassOver ? 1 : result;
}

template <class F>
int Reader::ReadChildren(F element, std::string* text) {
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return 1;
  const int depth = xmlTextReaderDepth(text_reader_);
  int status = Next();
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      status = element(LocalName());
      continue;
    }
    if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(text_reader_) == depth) {
      return 1;
    }
    if (text &&
        (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
         type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)) {
      *text += Text(xmlTextReaderConstValue(text_reader_));
    }
    status = Next();
  }
  return status;
}

std::unique_ptr<db::Statement> Reader::Prepare(const std::string& sql, int line) {
  int rc;
  auto stmt = std::make_unique<db::Statement>(db_, sql.c_str(), &rc);
  if (!stmt->get()) {
    Report("failed to prepare statement: " + std::to_string(rc) + " (" +
           SourceLocation(__FILE__, line) + ")");
    return nullptr;
  }
  return stmt;
}

int Reader::Run(db::Statement* stmt, const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    int rc = stmt->BindText(static_cast<int>(i) + 1, texts[i]);
    if (rc != SQLITE_OK) return Report("failed to bind parameter: " + std::to_string(rc));
  }
  int rc = stmt->Step();
  if (rc != SQLITE_DONE) return Report("failed to step statement: " + std::to_string(rc));
  return 1;
}

int Reader::Exec(const std::string& sql, const char* failure) {
  return workspace::Exec(db_, sql.c_str(), failure) ? 1 : -2;
}

int Reader::Read() {
  int status = Next();
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      std::string name = LocalName();
      if (name == "model") {
        status = ReadModel();
        continue;
      }
      if (name != "phsp") return Report("unknown child of <phsp>: " + name), 1;
    } else if (type == XML_READER_TYPE_END_ELEMENT && LocalName() == "phsp") {
      return PrintRules();
    }
    status = Next();
  }
  // A document that ends without </phsp> (an empty <phsp/> among them) prepares nothing
  // more.
  return status < 0 ? 1 : 0;
}

int Reader::PrintRules() {
  std::vector<int> numbers;
  for (const auto& [n, model_file] : tasks_) {
    if (Task(model_file, n).Setup() <= 0) return 1;
    numbers.push_back(n);
  }
  jobs::WriteBatchRules(numbers, std::cout);
  if (!std::cout.flush()) return Report("failed to write standard output"), 1;
  return 0;
}

int Reader::FindTask(const std::string& iref, int* n) {
  auto stmt = Prepare(
      "SELECT tasks.rowid FROM tasks LEFT JOIN models ON tasks.model_id = models.rowid "
      "WHERE models.model_path = ? ORDER BY tasks.rowid DESC",
      __LINE__);
  if (!stmt) return -2;
  int rc = stmt->BindText(1, iref);
  if (rc != SQLITE_OK) return Report("failed to bind parameter: " + std::to_string(rc));
  rc = stmt->Step();
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) return Report("failed to find a corresponding model: " + iref);
  *n = sqlite3_column_int(stmt->get(), 0);
  return 1;
}

int Reader::ReadModel() {
  Model model;
  int status = EachAttribute([&model](const std::string& name, const std::string& value) {
    if (name == "format") {
      if (value != "phml" && value != "sbml") return Report("unknown format of <model>: " + value);
      model.format_ = value;
    } else if (name == "iref") {
      model.iref_ = value;
    }
    return 1;
  });
  if (status < 0) return status;
  if (!model.format_) return Report("missing format of <model>");
  if (!model.iref_) return Report("missing iref of <model>");
  const std::string& iref = *model.iref_;

  int n = 0;
  status = FindTask(iref, &n);
  if (status < 0) return status;
  if (status == 0) {
    // Skipped as a whole, but said: a misspelt iref would otherwise run nothing silently.
    std::cerr << "warning: no SED-ML model has the source of <model> iref " << iref
              << ": skipped\n";
    return xmlTextReaderNext(text_reader_);
  }

  const std::string dir = std::to_string(n);
  boost::system::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directory(dir, ec);
    if (ec) return Report("failed to create a directory: " + dir);
  }
  fs::path iref_path;
  std::string model_file;
  if (!ConvertUtf8ToPath(iref.c_str(), &iref_path) ||
      !ConvertPathToUtf8(fs::absolute(iref_path, base_), &model_file)) {
    return -2;
  }

  const std::string db_path = dir + "/db";
  auto update = Prepare("UPDATE models SET db_path = ? WHERE rowid = ?", __LINE__);
  if (!update) return -2;
  if ((status = Run(update.get(), {db_path, dir})) < 0) return status;
  update.reset();

  const std::string schema = "db" + dir;
  if ((status = Exec("ATTACH DATABASE '" + db_path + "' AS '" + schema + "'",
                     "failed to attach database: ")) < 0 ||
      (status = Exec("BEGIN", "failed to start transaction: ")) < 0 ||
      (status = Exec("CREATE TABLE " + schema + ".model (format TEXT)",
                     "failed to create table model: ")) < 0) {
    return status;
  }
  auto insert = Prepare("INSERT INTO " + schema + ".model VALUES (?)", __LINE__);
  if (!insert) return -2;
  if ((status = Run(insert.get(), {*model.format_})) < 0) return status;
  insert.reset();
  if ((status =
           Exec("CREATE TABLE IF NOT EXISTS " + schema + ".phsp_parameters (name TEXT, range TEXT)",
                "failed to create table phsp_parameters: ")) < 0 ||
      (status = Exec(
           "CREATE TABLE IF NOT EXISTS " + schema + ".phsp_targets (uuid TEXT, id TEXT, math TEXT)",
           "failed to create table phsp_targets: ")) < 0) {
    return status;
  }
  tasks_.emplace(n, model_file);

  status = ReadChildren([this, n](const std::string& name) {
    if (name == "parameter-set") return ReadParameterSet(n);
    if (name == "target-set") return ReadTargetSet(n);
    return Next();
  });
  if (status <= 0) return status;
  if ((status = Exec("COMMIT", "failed to commit transaction: ")) < 0) return status;
  return Next();
}

int Reader::ReadParameterSet(int n) {
  int status = ReadChildren([this, n](const std::string& name) {
    if (name == "parameter") return ReadParameter(n);
    return Report("unknown child of <parameter-set>: " + name);
  });
  return status > 0 ? Next() : status;
}

int Reader::ReadParameter(int n) {
  Parameter parameter;
  int status = EachAttribute([&parameter](const std::string& name, const std::string& value) {
    if (name == "name") parameter.name_ = value;
    return 1;
  });
  if (status < 0) return status;
  if (!parameter.name_) return Report("missing name of <parameter>");
  const std::string& name = *parameter.name_;
  // The name becomes a column name, a form.txt word and a variable of statement text.
  if (!IsParameterName(name)) return Report(InvalidParameterName(name));
  status = ReadChildren([this, n, &name](const std::string& child) {
    if (child == "range") return ReadRange(n, name);
    return Next();
  });
  return status > 0 ? Next() : status;
}

int Reader::ReadRange(int n, const std::string& parameter) {
  Range range;
  int status = EachAttribute([&range](const std::string& name, const std::string& value) {
    if (name == "type") {
      if (value == "interval") {
        range.type_ = Range::kInterval;
      } else if (value == "enum") {
        range.type_ = Range::kEnum;
      } else {
        return Report("unkown type of <range>: " + value);
      }
    } else if (name == "lower") {
      if (!base::Rational::FromString(value, &range.lower_)) return Report("failed to parse lower");
    } else if (name == "upper") {
      if (!base::Rational::FromString(value, &range.upper_)) return Report("failed to parse upper");
    } else if (name == "step") {
      if (!base::Rational::FromString(value, &range.step_)) return Report("failed to parse step");
    } else {
      return Report("unknown attribute of <range>: " + name);
    }
    return 1;
  });
  if (status < 0) return status;
  if (!range.IsValid()) return -2;
  std::string content;
  status = ReadChildren([this](const std::string&) { return Next(); }, &content);
  if (status <= 0) return status;

  std::string values;
  if (range.type_ == Range::kInterval) {
    std::optional<std::string> text = IntervalText(range);
    if (!text) return -2;
    values = *text;
  } else {
    values = content;
  }
  auto insert =
      Prepare("INSERT INTO db" + std::to_string(n) + ".phsp_parameters VALUES (?, ?)", __LINE__);
  if (!insert) return -2;
  if ((status = Run(insert.get(), {parameter, values})) < 0) return status;
  return Next();
}

int Reader::ReadTargetSet(int n) {
  int status = ReadChildren([this, n](const std::string& name) {
    if (name == "target") return ReadTarget(n);
    return Report("unknown child of <target-set>: " + name);
  });
  return status > 0 ? Next() : status;
}

int Reader::ReadTarget(int n) {
  Target target;
  int status = EachAttribute([&target](const std::string& name, const std::string& value) {
    if (name == "module-id") {
      target.uuid_ = value;
    } else if (name == "physical-quantity-id") {
      if (!ReadLeadingInt(value.c_str(), &target.physical_quantity_id_)) {
        return Report("invalid physical-quantity-id: " + value);
      }
      if (target.physical_quantity_id_ < 1) {
        return Report("invalid physical-quantity-id: " +
                      std::to_string(target.physical_quantity_id_));
      }
    } else if (name == "species-id") {
      target.species_id_ = value;
    } else if (name == "parameter-id") {
      target.parameter_id_ = value;
    } else if (name == "reaction-id") {
      target.reaction_id_ = value;
    } else {
      return Report("unknown attribute of <target>: " + name);
    }
    return 1;
  });
  if (status < 0) return status;
  std::string uuid, id;
  if (target.uuid_) {
    if (target.physical_quantity_id_ == 0)
      return Report("missing physical-quantity-id of <target>");
    uuid = *target.uuid_;
    id = std::to_string(target.physical_quantity_id_);
  } else {
    const std::optional<std::string>& sbml_id =
        target.reaction_id_ ? target.reaction_id_
                            : (target.parameter_id_ ? target.parameter_id_ : target.species_id_);
    if (!sbml_id) return Report("missing species-id/parameter-id/reaction-id of <target>");
    uuid = kNilUuidText;
    id = "sbml:" + *sbml_id;
  }

  std::string buffer;
  status = ReadChildren([this, &buffer](const std::string& name) {
    if (name == "value") return ReadValue(&buffer);
    return Report("unknown child element of <target>: " + name);
  });
  if (status <= 0) return status;
  if (buffer.empty()) return Report("missing value of <target>");
  auto insert =
      Prepare("INSERT INTO db" + std::to_string(n) + ".phsp_targets values (?, ?, ?)", __LINE__);
  if (!insert) return -2;
  if ((status = Run(insert.get(), {uuid, id, buffer})) < 0) return status;
  return Next();
}

int Reader::ReadValue(std::string* buffer) {
  int status = ReadChildren([this, buffer](const std::string& name) {
    if (name != "math") return Report("unknown child element of <value>: " + name);
    std::ostringstream math;
    mathml::MathDumper dumper(text_reader_, &math);
    Handler handler;
    int s = dumper.Read(&handler);
    *buffer += math.str();
    return s;
  });
  return status > 0 ? Next() : status;
}

}  // namespace

int ReadPhsp(xmlTextReaderPtr text_reader, sqlite3* db, const fs::path& base) {
  Reader reader(text_reader, db, base);
  return reader.Read();
}

}  // namespace workspace
