// One assignment line of assignment-list text.
#include "cas/ast.h"

#include <cstdio>
#include <cstring>

namespace cas {

Ast::Ast(const char* id, const Sexp* tree) : id_(nullptr), tree_(tree) {
  CAS_CHECK(id && tree);
  // The extra byte is the terminator, which memcpy copies along, so id_ remains a complete string
  // whatever happens to the caller's buffer.
  size_t n = std::strlen(id) + 1;
  id_ = new char[n];
  std::memcpy(id_, id, n);
}

Ast::~Ast() { delete[] id_; }

void Ast::Print(const char* uuid) const {
  std::printf("%s %s ", uuid, id_);
  tree_->Print();
  std::putchar('\n');
}

}  // namespace cas
