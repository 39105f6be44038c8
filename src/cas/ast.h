// Ast: one output assignment of the statement transformers, an assigned id and the tree of
// its expression, printed as one line of assignment-list text.
#ifndef OSTREL_CAS_AST_H_
#define OSTREL_CAS_AST_H_

#include <boost/noncopyable.hpp>

#include "cas/sexp.h"

namespace cas {

class Ast : boost::noncopyable {
 public:
  // Keeps a private copy of id; the tree is not owned.
  Ast(const char* id, const Sexp* tree);
  ~Ast();

  const char* id() const { return id_; }
  const Sexp* tree() const { return tree_; }

  // Writes "<uuid> <id> <tree>" and a line feed to standard output.
  void Print(const char* uuid) const;

 private:
  char* id_;
  const Sexp* tree_;
};

}  // namespace cas

#endif
