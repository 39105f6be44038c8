// The out-of-line members of Sexp: appending, building, deep copies and the printed form.
#include "cas/sexp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "number_text.h"

namespace {

// The text of a double cell: the shortest "%.Ng" that reads back as the same double
// (ShortestText; an infinity is 1e+999). A double whose text would be a run of digits beyond
// 32 bits, such as 12345678901, is written with an exponent instead, because every scanner
// of the chain takes a run of digits for an integer literal and rejects one that big.
std::string DoubleText(double d) {
  std::string text = ShortestText(d);
  if (text.find_first_not_of("+-0123456789") != std::string::npos) return text;
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value >= INT_MIN && value <= INT_MAX) return text;
  char buffer[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, d);
    if (std::strtod(buffer, nullptr) == d) break;
  }
  return buffer;
}

}  // namespace

void FailInternalCheck(const char* condition, const char* file, int line) {
  std::fflush(stdout);
  std::fprintf(stderr, "internal error: %s failed at %s:%d\n", condition, file, line);
  std::abort();
}

void Sexp::Append(Sexp* last) {
  CAS_CHECK(IsCons() && last);
  Sexp* p = this;
  while (p->cdr_) {
    p = p->cdr_;
    CAS_CHECK(p->IsCons());
  }
  p->cdr_ = new Sexp(last, nullptr);
}

Sexp* Sexp::Apply2(Sexp* op, Sexp* a, Sexp* b) {
  CAS_CHECK(op && a && b);
  Sexp* list = new Sexp(op, nullptr);
  list->Append(a);
  list->Append(b);
  return list;
}

// Copies along the chain of pair cells in a loop, so long lists cost no stack; only the
// nesting of elements recurses.
Sexp* Sexp::Clone() const {
  switch (tag_) {
    case kInt:
      return new Sexp(i_);
    case kDouble:
      return new Sexp(d_);
    case kSymbol:
      return new Sexp(static_cast<const char*>(s_));
    case kCons:
      break;
  }
  Sexp* head = new Sexp(car_->Clone(), nullptr);
  Sexp* tail = head;
  const Sexp* p = cdr_;
  for (; p && p->IsCons(); p = p->cdr_) {
    Sexp* cell = new Sexp(p->car_->Clone(), nullptr);
    tail->cdr_ = cell;
    tail = cell;
  }
  if (p) tail->cdr_ = p->Clone();  // an improper tail
  return head;
}

void Sexp::Print() const {
  switch (tag_) {
    case kInt:
      std::printf("%d", i_);
      return;
    case kDouble:
      std::fputs(DoubleText(d_).c_str(), stdout);
      return;
    case kSymbol:
      std::fputs(s_, stdout);
      return;
    case kCons:
      break;
    default:
      return;
  }
  std::putchar('(');
  car_->Print();
  for (const Sexp* p = cdr_; p; p = p->cdr_) {
    if (p->IsCons()) {
      std::putchar(' ');
      p->car_->Print();
    } else {
      std::fputs(" . ", stdout);
      p->Print();
      break;
    }
  }
  std::putchar(')');
}

void Sexp::Write(std::ostream& os) const {
  switch (tag_) {
    case kInt:
      os << i_;
      return;
    case kDouble:
      os << DoubleText(d_);
      return;
    case kSymbol:
      os << s_;
      return;
    case kCons:
      break;
    default:
      return;
  }
  os << '(';
  car_->Write(os);
  for (const Sexp* p = cdr_; p; p = p->cdr_) {
    if (p->IsCons()) {
      os << ' ';
      p->car_->Write(os);
    } else {
      os << " . ";
      p->Write(os);
      break;
    }
  }
  os << ')';
}
