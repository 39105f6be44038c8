// The records the model loader fills from the document, one per element being read, and
// saves through the DatabaseDriver. A text that the document leaves out stays empty
// (std::nullopt) and is stored as NULL.
#ifndef OSTREL_LOADER_RECORDS_H_
#define OSTREL_LOADER_RECORDS_H_

#include <sqlite3.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace loader {

using Text = std::optional<std::string>;

// A record that is filled once and never copied.
struct Record {
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
};

struct Module : Record {
  Text module_id_, type_, name_, capsulated_by_, template_state_;
  sqlite3_int64 rowid_ = 0;
  bool IsValid() const { return module_id_ && name_; }
  bool IsSaved() const { return rowid_ != 0; }
};

struct Unit : Record {
  int unit_id_ = 0;
  Text name_;
  sqlite3_int64 rowid_ = 0;
};

struct Element : Record {
  int unit_id_ = 0;  // 0: not given
  double exponent_ = 0;
  int factor_ = 0;  // the power of ten of the SI prefix
  double multiplier_ = 0;
  double offset_ = 0;
};

struct NumericalConfiguration : Record {
  Text rg_name_, rg_seed_, integration_;
  int sts_unit_id_ = 0;
  Text sts_value_;
};

struct TimeDiscretization : Record {
  int unit_id_ = 0;  // 0: not given
  Text step_;
};

struct Port : Record {
  Text port_id_, direction_, ref_pq_id_, multiple_;
};

struct Import : Record {
  enum Format { kUnspecifiedFormat = 0, kSbml = 1 };
  Text type_;
  Format format_ = kUnspecifiedFormat;
  Text iref_, xref_, zref_;
};

struct Timeseries : Record {
  Text timeseries_id_, format_, iref_;
};

struct Template : Record {
  Text template_id_, ref_module_id_;
};

struct Instance : Record {
  Text module_id_, template_id_, label_;
  sqlite3_int64 rowid_ = 0;
  bool IsSaved() const { return rowid_ != 0; }
};

struct TargetModule : Record {
  Text module_id_;
  sqlite3_int64 rowid_ = 0;
  bool IsSaved() const { return rowid_ != 0; }
};

// Collects the math text of a definition dumper: the owner type the dumper writes through.
struct MathRecord : Record {
  std::ostringstream stream_;
  std::ostream* GetOutputStream() { return &stream_; }
  void OpenDefinition(int) {}
  void CloseDefinition(int) {}
  std::string GetString() const { return stream_.str(); }
  bool IsProper() const { return !GetString().empty(); }
};

struct TargetPq : MathRecord {
  explicit TargetPq(int pq_id) : pq_id_(pq_id) {}
  int pq_id_;
};

struct Edge : Record {
  enum Type { kFunctional = 0, kForwarding = 1 };
  explicit Edge(Type type) : type_(type) {}
  Type type_;
  Text tail_module_id_, tail_port_id_, head_module_id_, head_port_id_;
};

// A physical quantity of a module.
struct PQ : Record {
  enum Type { kUnknown = 0, kState, kVariableParameter, kStaticParameter, kTimeseries };
  Type type_ = kUnknown;
  int pq_id_ = 0;
  Text unit_id_, name_, max_delay_;
  sqlite3_int64 rowid_ = 0;
  bool IsValid() const { return type_ != kUnknown && pq_id_ > 0 && name_; }
  // The one-letter type code stored in pqs.type.
  const char* GetType() const {
    switch (type_) {
      case kState: return "x";
      case kVariableParameter: return "v";
      case kStaticParameter: return "s";
      case kTimeseries: return "t";
      default: return nullptr;
    }
  }
};

struct Reference : Record {
  int port_id_ = 0, timeseries_id_ = 0;
  Text element_id_;
};

struct Bridge : Record {
  Text sub_type_, direction_, connector_;
};

struct InitialValue : MathRecord {};
struct Implementation : MathRecord {};
struct ExtraImplementation : MathRecord {
  Text order_;
  const Text& order() const { return order_; }
};

}  // namespace loader

#endif
