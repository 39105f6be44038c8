// The dependency sorter's data: the assignment lines of each module and the levels that
// order them, so that every assignment comes after those of its module whose ids its
// expression mentions. A line is kept as the text it prints, not as a tree: the sorter
// needs only each line's id, the names its expression mentions and the text to print
// again, and the text of a long input takes a fraction of the memory of its trees.
#ifndef OSTREL_CAS_SORT_H_
#define OSTREL_CAS_SORT_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cas/sexp.h"

namespace cas {

// The lines of one module in input order.
class LineVector {
 public:
  LineVector() = default;
  LineVector(const LineVector&) = delete;
  LineVector& operator=(const LineVector&) = delete;

  size_t GetSize() const { return lines_.size(); }
  // Appends the line assigning the expression sexp to the id name; the tree is printed
  // into the line's text and released.
  void Add(const char* name, Sexp* sexp);

  // The id of line i and its expression as printed (Sexp::Print).
  std::string_view name(size_t i) const;
  std::string_view expression(size_t i) const;

  // Inserts into dependencies every symbol of the expression of line i, other than its own
  // id, that is a member of names; the operator of a list is never looked at.
  void CollectDependencies(size_t i, const std::set<std::string>& names,
                           std::set<std::string>* dependencies) const;

  // Fills levels[i] for each line: 0 for a line that depends on no other, otherwise the
  // pass in which the line became computable when the lines are visited in input order
  // pass after pass, a line seeing the ids solved earlier in the same pass; -1 for a line
  // whose id another line already solved when all were done. False, after printing
  // "failed to calculate level:" and the unsolvable ids on standard error, when some ids
  // can never be computed.
  bool CalculateLevels(int* levels) const;

  // Writes "<id> <expression>" of line i and a line feed.
  void Print(size_t index) const;

 private:
  // Line i's text "<id> <expression>" lies in chunks_[chunk] from offset on.
  struct Entry {
    uint32_t chunk;
    uint32_t name_size;
    size_t offset;
    size_t size;
  };
  std::string_view Text(const Entry& e) const {
    return std::string_view(chunks_[e.chunk].data() + e.offset, e.size);
  }

  // The texts of the lines one after another, in chunks that are filled and never moved.
  std::vector<std::string> chunks_;
  std::vector<Entry> lines_;
};

// The modules by UUID text, in byte-wise ascending order.
using UuidMap = std::map<std::string, std::unique_ptr<LineVector>>;

// The one map of the run, freed with every line at program exit.
UuidMap* GetUuidMap();

// Appends the line of name and sexp to the lines of the module uuid; the tree is released.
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

}  // namespace cas

#endif
