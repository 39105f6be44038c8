// Cutting the SBML document of an internal import out of a PHML or ISML model document.
#ifndef OSTREL_IMPORTS_IMPORT_PARSER_H_
#define OSTREL_IMPORTS_IMPORT_PARSER_H_

#include <string>

#include <libxml/tree.h>
#include <libxml/xpath.h>

namespace imports {

// Holds the parsed model document of one module's internal import.
class Parser {
 public:
  // uuid must be UUID text; doc is owned from now on.
  Parser(std::string uuid, xmlDocPtr doc);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Makes the single element inside the module's <import> the root of the document, with
  // every namespace it uses declared, and writes the document to file. False after a
  // message.
  bool Dump(const char* file);

 private:
  std::string uuid_;
  xmlDocPtr doc_;
  xmlXPathContextPtr context_ = nullptr;
  xmlXPathObjectPtr object_ = nullptr;
};

}  // namespace imports

#endif
