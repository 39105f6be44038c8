// The nesting bound of SBML documents, checked before libSBML reads them: libSBML reads
// MathML and annotations recursively, and a document nested a few thousand levels deep
// would exhaust its stack.
#ifndef OSTREL_SBML_NESTING_H_
#define OSTREL_SBML_NESTING_H_

#include <string>

namespace sbml {

// False with *error set to the one line to print when an element of the document at path
// lies deeper than the chain's bound: MathML nested deeper than the loader reads it below
// its <math> element, or any other element as deep below the document's root. A document
// that cannot be opened or read to its end passes here: libSBML reports it. *entities tells
// whether the document declares entities of its own.
bool CheckNesting(const std::string& path, std::string* error, bool* entities);

}  // namespace sbml

#endif
