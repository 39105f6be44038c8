// The out-of-line members of Sexp: appending, building, deep copies and the printed form.
#include "cas/sexp.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "number_text.h"

namespace cas {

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

namespace {

// The printed form of a cell handed to out, a sink of text pieces: the one printing walk
// behind Print, Write and AppendTo.
template <class Out>
void PrintTo(const Sexp* s, Out& out) {
  switch (s->tag()) {
    case Sexp::kInt:
      out(std::to_string(s->i()));
      return;
    case Sexp::kDouble:
      out(ShortestText(s->d()));
      return;
    case Sexp::kSymbol:
      out(s->s());
      return;
    case Sexp::kCons:
      break;
    default:
      return;
  }
  out("(");
  PrintTo(s->GetCar(), out);
  for (const Sexp* p = s->GetCdr(); p; p = p->IsCons() ? p->GetCdr() : nullptr) {
    if (p->IsCons()) {
      out(" ");
      PrintTo(p->GetCar(), out);
    } else {
      out(" . ");
      PrintTo(p, out);
    }
  }
  out(")");
}

struct StdoutSink {
  void operator()(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
  void operator()(const char* text) { std::fputs(text, stdout); }
};

struct StreamSink {
  std::ostream& os;
  void operator()(const std::string& text) { os << text; }
  void operator()(const char* text) { os << text; }
};

struct StringSink {
  std::string* text;
  void operator()(const std::string& piece) { text->append(piece); }
  void operator()(const char* piece) { text->append(piece); }
};

}  // namespace

void Sexp::Print() const {
  StdoutSink out;
  PrintTo(this, out);
}

void Sexp::Write(std::ostream& os) const {
  StreamSink out{os};
  PrintTo(this, out);
}

void Sexp::AppendTo(std::string* text) const {
  StringSink out{text};
  PrintTo(this, out);
}

void DeleteTree(Sexp* tree) {
  static std::vector<Sexp*> pending;  // kept from call to call: no allocation per tree
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    Sexp* s = pending.back();
    pending.pop_back();
    if (s->IsCons()) {
      pending.push_back(s->GetCar());
      if (s->GetCdr()) pending.push_back(s->GetCdr());
    }
    delete s;
  }
}

// The arena ------------------------------------------------------------------------------

// A block of arena memory: its header, then size bytes.
struct SexpArena::Block {
  Block* next;
  std::size_t size;
  std::size_t used;
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// Cells hold pointers and doubles; texts need no alignment of their own.
constexpr std::size_t kAlignment = alignof(Sexp);
constexpr std::size_t kBlockSize = (1 << 16) - 64;

std::size_t Aligned(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

}  // namespace

SexpArena* SexpArena::current_ = nullptr;

SexpArena::SexpArena() {
  CAS_CHECK(!current_);
  current_ = this;
}

SexpArena::~SexpArena() {
  Clear();
  while (spare_) {
    Block* next = spare_->next;
    std::free(spare_);
    spare_ = next;
  }
  current_ = nullptr;
}

void SexpArena::Clear() {
  while (blocks_) {
    Block* next = blocks_->next;
    if (blocks_->size == kBlockSize) {
      blocks_->used = 0;
      blocks_->next = spare_;
      spare_ = blocks_;
    } else {
      std::free(blocks_);  // a block for one large text
    }
    blocks_ = next;
  }
}

void* SexpArena::Take(std::size_t size) {
  static_assert(sizeof(Block) % kAlignment == 0, "cells follow a block's header");
  size = Aligned(size);
  if (!blocks_ || blocks_->size - blocks_->used < size) {
    Block* block;
    if (size > kBlockSize) {
      block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
      if (!block) throw std::bad_alloc();
      block->size = size;
    } else if (spare_) {
      block = spare_;
      spare_ = spare_->next;
    } else {
      block = static_cast<Block*>(std::malloc(sizeof(Block) + kBlockSize));
      if (!block) throw std::bad_alloc();
      block->size = kBlockSize;
    }
    block->used = 0;
    block->next = blocks_;
    blocks_ = block;
  }
  void* p = blocks_->data() + blocks_->used;
  blocks_->used += size;
  return p;
}

void* SexpArena::Allocate(std::size_t size) {
  if (current_) return current_->Take(size);
  return ::operator new(size);
}

void SexpArena::Release(void* p) {
  if (!current_) ::operator delete(p);
}

}  // namespace cas
