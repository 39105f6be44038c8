// The dependency sorter's data: the assignment lines of each module and the levels that
// order them, so that every assignment comes after those of its module whose ids its
// expression mentions.
#ifndef OSTREL_CAS_SORT_H_
#define OSTREL_CAS_SORT_H_

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/ptr_container/ptr_vector.hpp>

#include "cas/sexp.h"

// Releases a whole tree that shares no cells with any other.
void DeleteTree(Sexp* tree);

// Inserts into dependencies every symbol of sexp, other than name itself, that is a member
// of names; the operator of a list is never looked at.
void CollectDependencies(const std::string& name, const Sexp* sexp,
                         const std::set<std::string>& names,
                         std::set<std::string>* dependencies);

// One assignment line of a module: the assigned id and its expression, which it owns.
class Line : boost::noncopyable {
 public:
  Line(const char* name, Sexp* sexp) : name_(name), sexp_(sexp) {}
  ~Line() { DeleteTree(sexp_); }

  const std::string& name() const { return name_; }
  const Sexp* sexp() const { return sexp_; }
  void CollectDependencies(const std::set<std::string>& names,
                           std::set<std::string>* dependencies) const {
    ::CollectDependencies(name_, sexp_, names, dependencies);
  }
  // Writes "<id> <expression>" and a line feed.
  void Print() const;

 private:
  std::string name_;
  Sexp* sexp_;
};

// The lines of one module in input order.
class LineVector : boost::noncopyable {
 public:
  size_t GetSize() const { return lines_.size(); }
  void Add(Line* line) { lines_.push_back(line); }
  const Line& at(size_t index) const { return lines_[index]; }

  // Fills levels[i] for each line: 0 for a line that depends on no other, otherwise the
  // pass in which the line became computable when the lines are visited in input order
  // pass after pass, a line seeing the ids solved earlier in the same pass; -1 for a line
  // whose id another line already solved when all were done. False, after printing
  // "failed to calculate level:" and the unsolvable ids on standard error, when some ids
  // can never be computed.
  bool CalculateLevels(int* levels) const;

  void Print(size_t index) const { lines_[index].Print(); }

 private:
  boost::ptr_vector<Line> lines_;
};

// The modules by UUID text, in byte-wise ascending order.
using UuidMap = std::map<std::string, std::unique_ptr<LineVector>>;

// The one map of the run, freed with every line at program exit.
UuidMap* GetUuidMap();

// Appends Line(name, sexp) to the lines of the module uuid.
void AddLine(const char* uuid, const char* name, Sexp* sexp);

// A line's position in its module and its level; ordered by level alone.
struct IndexAndLevel {
  size_t index_;
  int level_;
  bool operator<(const IndexAndLevel& other) const { return level_ < other.level_; }
};

// Prints the lines of every module of map, module by module in map order, each module's
// lines sorted stably by level, each line preceded by its UUID. False when the levels of
// a module cannot be calculated; that module and the later ones print nothing.
bool PrintSorted(const UuidMap& map);

#endif
