// Reading ODE-model text ("o", "a" and "c" lines) into records, and writing the records as
// the name, value, function and ODE files of the single module of a model without modules.
#ifndef OSTREL_SBML_ODE_TEXT_H_
#define OSTREL_SBML_ODE_TEXT_H_

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sbml {

// Names are kept as written, with their "sbml:" prefix.
class Ode {
 public:
  Ode(std::string name, double value, std::string rhs)
      : name_(std::move(name)), value_(value), rhs_(std::move(rhs)) {}
  // An "o" line; null when the blanks after the name or the value are missing, or when the
  // value is not a number through to its end (or is a NaN).
  static std::unique_ptr<Ode> Parse(const std::string& line);
  const std::string& name() const { return name_; }
  double value() const { return value_; }
  const std::string& rhs() const { return rhs_; }
  char type() const { return 'x'; }

 private:
  std::string name_;
  double value_;
  std::string rhs_;
};

class Assignment {
 public:
  Assignment(std::string name, std::string rhs) : name_(std::move(name)), rhs_(std::move(rhs)) {}
  // An "a" line; null when the blank after the name is missing.
  static std::unique_ptr<Assignment> Parse(const std::string& line);
  const std::string& name() const { return name_; }
  const std::string& rhs() const { return rhs_; }
  char type() const { return 'v'; }

 private:
  std::string name_;
  std::string rhs_;
};

class Compartment {
 public:
  Compartment(std::string name, double value) : name_(std::move(name)), value_(value) {}
  // A "c" line; null when the blank after the name is missing, or when the value is not a
  // number through to its end (or is a NaN).
  static std::unique_ptr<Compartment> Parse(const std::string& line);
  const std::string& name() const { return name_; }
  double value() const { return value_; }
  char type() const { return 's'; }

 private:
  std::string name_;
  double value_;
};

using OdeVector = std::vector<std::unique_ptr<Ode>>;
using AssignmentVector = std::vector<std::unique_ptr<Assignment>>;
using CompartmentVector = std::vector<std::unique_ptr<Compartment>>;

// Reads a whole ODE-model text; lines may be of any length.
class Loader {
 public:
  explicit Loader(const std::string& path) : ifs_(path, std::ios::binary) {}
  bool is_open() const { return ifs_.is_open(); }
  // False with *bad_line set to the first line that is not an ODE, assignment or constant,
  // or with read_error() true when the input could not be read to its end.
  bool Load(OdeVector* ov, AssignmentVector* av, CompartmentVector* cv, std::string* bad_line);
  bool read_error() const { return read_error_; }

 private:
  std::ifstream ifs_;
  bool read_error_ = false;
};

// The writers open their file, truncating it, when built; Close() reports whether every
// line reached the file.
class Writer {
 public:
  explicit Writer(const std::string& path) : ofs_(path, std::ios::binary | std::ios::trunc) {}
  bool is_open() const { return ofs_.is_open(); }
  bool Close() {
    ofs_.close();
    return !ofs_.fail();
  }

 protected:
  std::ofstream ofs_;
};

class NameWriter : public Writer {
 public:
  using Writer::Writer;
  template <typename Record>
  void Write(const Record& record);

 private:
  int i_ = 1;
};

class ValueWriter : public Writer {
 public:
  using Writer::Writer;
  void Write(const Ode& ode);
  void Write(const Compartment& compartment);
};

class FunctionWriter : public Writer {
 public:
  using Writer::Writer;
  void Write(const Assignment& assignment);
};

class OdeWriter : public Writer {
 public:
  using Writer::Writer;
  void Write(const Ode& ode);
};

// The nil UUID, the module of every line written.
extern const char kNilUuid[];

template <typename Record>
void NameWriter::Write(const Record& record) {
  ofs_ << kNilUuid << ' ' << record.type() << ' ' << i_++ << ' ' << record.name() << '\n';
}

}  // namespace sbml

#endif
