// ODE-model text records and the four files written from them.
#include "sbml/ode_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "number_text.h"

namespace sbml {

// Turns ODE-model lines into records and records into output lines. Loader::Load picks a Parse by
// the line's first character and appends the result to the vector of that kind; each Parse cuts
// the line at blanks and gives null when a blank or a number it needs is missing. The writers here
// start each line with the nil UUID, put a percent sign before the name and copy right-hand sides
// unchanged.
const char kNilUuid[] = "00000000-0000-0000-0000-000000000000";

namespace {

// The end of the name that starts at position 2: the first blank at position 3 or later.
std::string::size_type NameEnd(const std::string& line) {
  // Searching from 3 keeps at least one character in the name.
  return line.size() > 3 ? line.find(' ', 3) : std::string::npos;
}

// The number that text holds through to its end, with nothing before it; false for any
// other text and for a NaN, which no reader of the chain accepts.
bool ToDouble(const std::string& text, double* value) {
  // strtod skips leading blanks, and on empty text its end pointer would equal the text's end, so
  // "" would pass as 0.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // For "1.5x" strtod stops at the x, short of the end, so the text is refused; an infinity
  // passes.
  return end == text.c_str() + text.size() && !std::isnan(*value);
}

}  // namespace

std::unique_ptr<Ode> Ode::Parse(const std::string& line) {
  auto name_end = NameEnd(line);
  if (name_end == std::string::npos) return nullptr;
  auto value_end = line.find(' ', name_end + 1);
  if (value_end == std::string::npos) return nullptr;
  double value;
  if (!ToDouble(line.substr(name_end + 1, value_end - name_end - 1), &value)) return nullptr;
  // In "o sbml:A 1.5 (f %k)" the blanks found are at 8 and 12: the name is "sbml:A", the value
  // 1.5, and the rest, inner blanks included, is the right-hand side.
  return std::make_unique<Ode>(line.substr(2, name_end - 2), value, line.substr(value_end + 1));
}

std::unique_ptr<Assignment> Assignment::Parse(const std::string& line) {
  auto name_end = NameEnd(line);
  if (name_end == std::string::npos) return nullptr;
  return std::make_unique<Assignment>(line.substr(2, name_end - 2), line.substr(name_end + 1));
}

std::unique_ptr<Compartment> Compartment::Parse(const std::string& line) {
  auto name_end = NameEnd(line);
  if (name_end == std::string::npos) return nullptr;
  double value;
  if (!ToDouble(line.substr(name_end + 1), &value)) return nullptr;
  return std::make_unique<Compartment>(line.substr(2, name_end - 2), value);
}

bool Loader::Load(OdeVector* ov, AssignmentVector* av, CompartmentVector* cv,
                  std::string* bad_line) {
  std::string line;
  while (std::getline(ifs_, line)) {
    bool parsed = false;
    if (line.size() >= 2) {
      switch (line[0]) {
        case 'o':
          if (auto ode = Ode::Parse(line)) {
            ov->push_back(std::move(ode));
            parsed = true;
          }
          break;
        case 'a':
          if (auto assignment = Assignment::Parse(line)) {
            av->push_back(std::move(assignment));
            parsed = true;
          }
          break;
        case 'c':
          if (auto compartment = Compartment::Parse(line)) {
            cv->push_back(std::move(compartment));
            parsed = true;
          }
          break;
        default:
          break;
      }
    }
    // An empty line also ends the load; records from earlier lines stay in the vectors.
    if (!parsed) {
      *bad_line = line;
      return false;
    }
  }
  // getline stops both at the end of input and on a failed read; only the latter sets bad().
  read_error_ = ifs_.bad();
  return !read_error_;
}

void ValueWriter::Write(const Ode& ode) {
  ofs_ << kNilUuid << " (eq %" << ode.name() << ' ' << ShortestText(ode.value()) << ")\n";
}

void ValueWriter::Write(const Compartment& compartment) {
  ofs_ << kNilUuid << " (eq %" << compartment.name() << ' ' << ShortestText(compartment.value())
       << ")\n";
}

void FunctionWriter::Write(const Assignment& assignment) {
  ofs_ << kNilUuid << " (eq %" << assignment.name() << ' ' << assignment.rhs() << ")\n";
}

void OdeWriter::Write(const Ode& ode) {
  ofs_ << kNilUuid << " (eq (diff (bvar %time) %" << ode.name() << ") " << ode.rhs() << ")\n";
}

}  // namespace sbml
