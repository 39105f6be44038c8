// Entities declared inside an SBML document. libSBML refuses a reference to one as an
// undefined entity; the chain expands them, as it does for every model document, before
// libSBML reads the text. Nothing outside the document is read: an external entity or DTD
// ends the read with one line.
#ifndef OSTREL_SBML_ENTITIES_H_
#define OSTREL_SBML_ENTITIES_H_

#include <string>

namespace sbml {

// Reads the document at path with its entities replaced by their text and without its
// document type declaration, into *text. False with *error set to what follows the path in
// the program's line ("line N: " and the XML library's words) when it cannot be read so.
bool ReadWithEntitiesExpanded(const std::string& path, std::string* text, std::string* error);

}  // namespace sbml

#endif
