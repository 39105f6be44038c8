// Sexp: the one tree type of the equation compiler. Every filter parses its input into
// these cells, rewrites trees by building new cells (sharing sub-trees freely) and prints
// them back as text. A list is a chain of pair cells linked through cdr_; the empty list is
// a null pointer. Destroying a cell releases its own symbol text only; DeleteTree releases
// a whole tree, and a SexpArena releases every cell of an input line at once.
#ifndef OSTREL_CAS_SEXP_H_
#define OSTREL_CAS_SEXP_H_

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>

#include "cas/check.h"

namespace cas {

// Storage for cells and symbol texts that are released together. From its construction
// to its destruction an arena is in use: every Sexp cell and symbol text made meanwhile is
// taken from it, deleting such a cell does nothing, and Clear releases all of them at
// once, which costs least for the trees of one input line that share sub-trees freely. At
// most one arena is in use at a time; a cell made before it must not be deleted while it
// is (its memory would stay taken).
class SexpArena {
 public:
  SexpArena();
  ~SexpArena();
  SexpArena(const SexpArena&) = delete;
  SexpArena& operator=(const SexpArena&) = delete;

  // The arena in use, or null.
  static SexpArena* Current() { return current_; }

  // Releases every cell and text made since the arena was built or last cleared; none of
  // them may be used afterwards. The memory is kept for the cells to come.
  void Clear();

  // Memory of size bytes from the arena in use, or from the heap when there is none.
  static void* Allocate(std::size_t size);
  // Gives back memory of Allocate: to the heap when no arena is in use, otherwise nothing.
  static void Release(void* p);

 private:
  void* Take(std::size_t size);

  static SexpArena* current_;
  struct Block;
  Block* blocks_ = nullptr;  // the block being filled, then the filled ones
  Block* spare_ = nullptr;   // blocks kept by Clear
};

class Sexp {
 public:
  static void* operator new(std::size_t size) { return SexpArena::Allocate(size); }
  static void operator delete(void* p) { SexpArena::Release(p); }

  enum Tag { kInt = 0, kDouble = 1, kSymbol = 2, kCons = 3 };

  explicit Sexp(int i) : tag_(kInt), cdr_(nullptr) { i_ = i; }
  explicit Sexp(double d) : tag_(kDouble), cdr_(nullptr) { d_ = d; }
  explicit Sexp(const char* s) : tag_(kSymbol), cdr_(nullptr) {
    CAS_CHECK(s);
    size_t n = std::strlen(s) + 1;
    char* copy = static_cast<char*>(SexpArena::Allocate(n));
    std::memcpy(copy, s, n);
    s_ = copy;
  }
  Sexp(Sexp* car, Sexp* cdr) : tag_(kCons), cdr_(cdr) {
    CAS_CHECK(car);
    car_ = car;
  }
  ~Sexp() {
    if (tag_ == kSymbol) SexpArena::Release(s_);
  }
  Sexp(const Sexp&) = delete;
  Sexp& operator=(const Sexp&) = delete;

  static Sexp* Apply1(Sexp* op, Sexp* a) { return CreateList2(op, a); }
  static Sexp* Apply2(Sexp* op, Sexp* a, Sexp* b);
  static Sexp* CreateList2(Sexp* a, Sexp* b) { return new Sexp(a, new Sexp(b, nullptr)); }
  static Sexp* CreateList3(Sexp* a, Sexp* b, Sexp* c) {
    return new Sexp(a, new Sexp(b, new Sexp(c, nullptr)));
  }

  Tag tag() const { return tag_; }
  bool IsInt() const { return tag_ == kInt; }
  bool IsDouble() const { return tag_ == kDouble; }
  bool IsSymbol() const { return tag_ == kSymbol; }
  bool IsCons() const { return tag_ == kCons; }

  const char* s() const {
    CAS_CHECK(IsSymbol());
    return s_;
  }
  int i() const {
    CAS_CHECK(IsInt());
    return i_;
  }
  // The value of a double cell (used by the readers that evaluate or emit numbers).
  double d() const {
    CAS_CHECK(IsDouble());
    return d_;
  }

  Sexp* GetCar() const {
    CAS_CHECK(IsCons());
    return car_;
  }
  void SetCar(Sexp* car) {
    CAS_CHECK(IsCons() && car);
    car_ = car;
  }
  Sexp* GetCdr() const {
    CAS_CHECK(IsCons());
    return cdr_;
  }
  void SetCdr(Sexp* cdr) {
    CAS_CHECK(IsCons());
    cdr_ = cdr;
  }

  const char* GetOperator() const {
    CAS_CHECK(IsCons() && car_->IsSymbol());
    return car_->s_;
  }
  size_t GetLength() const {
    CAS_CHECK(IsCons());
    size_t n = 1;
    for (const Sexp* p = cdr_; p; p = p->cdr_) {
      CAS_CHECK(p->IsCons());
      ++n;
    }
    return n;
  }
  bool IsConditional() const { return std::strcmp(GetOperator(), "case-set") == 0; }
  bool IsEquation() const { return std::strcmp(GetOperator(), "eq") == 0; }
  size_t IsCase() const {
    if (std::strcmp(GetOperator(), "case") != 0) return 0;
    size_t n = GetLength();
    CAS_CHECK(n > 1);
    return n;
  }

  // Adds last as a new final element of the list starting at this pair cell.
  void Append(Sexp* last);
  // A deep copy; symbol texts are copied too.
  Sexp* Clone() const;
  // Writes the printed form to standard output with printf: integers "%d", doubles in the
  // shortest "%.Ng" form (N from 6 to 17) that reads back as the same double, so "%g"'s
  // text wherever that is exact (an infinity as 1e+999 or -1e+999, a double that would
  // print as a run of digits beyond 32 bits with an exponent), symbols unchanged, lists in
  // parentheses with single blanks; no line feed.
  void Print() const;
  // The same characters written to os, whatever the stream's formatting.
  void Write(std::ostream& os) const;
  // The same characters appended to text.
  void AppendTo(std::string* text) const;

 private:
  Tag tag_;
  union {
    int i_;
    double d_;
    char* s_;
    Sexp* car_;
  };
  Sexp* cdr_;
};

// Releases a whole tree that shares no cells with any other (and no cell twice), without
// recursing, so any depth or length is safe.
void DeleteTree(Sexp* tree);

}  // namespace cas

#endif
