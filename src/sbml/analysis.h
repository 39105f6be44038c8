// Printing an SBML model's ODE system as ODE-model text: "o sbml:NAME VALUE EXPR" per ODE,
// "a sbml:NAME EXPR" per assigned variable and "c sbml:NAME VALUE" per constant, each
// expression a prefix S-expression whose every token starts with a blank.
#ifndef OSTREL_SBML_ANALYSIS_H_
#define OSTREL_SBML_ANALYSIS_H_

#include <cstdio>
#include <memory>

#include "sbml/ode_model.h"

namespace sbml {

class Analysis {
 public:
  // Prints to out.
  Analysis(std::unique_ptr<OdeModel> model, FILE* out) : model_(std::move(model)), out_(out) {}

  // Prints the whole text. False after a message on standard error when a formula cannot
  // be printed; the text printed up to there stays.
  bool Run();

  // One formula; false after a message when it holds a construct without a text.
  bool Print(const ::ASTNode* node);
  bool PrintChildren(const ::ASTNode* node);
  bool PrintPieces(const ::ASTNode* node);

 private:
  bool PrintOperation(const char* name, const ::ASTNode* node);
  bool PrintFallback(const ::ASTNode* node);

  std::unique_ptr<OdeModel> model_;
  FILE* out_;
};

}  // namespace sbml

#endif
