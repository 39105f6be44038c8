// The import document: XPath search, re-rooting, namespace repair and the dump.
#include "imports/import_parser.h"

#include <cstdio>
#include <iostream>

#include <libxml/xpathInternals.h>

#include "namespaces.h"

namespace imports {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

}  // namespace

Parser::Parser(std::string uuid, xmlDocPtr doc) : uuid_(std::move(uuid)), doc_(doc) {}

Parser::~Parser() {
  if (object_) xmlXPathFreeObject(object_);
  if (context_) xmlXPathFreeContext(context_);
  if (doc_) xmlFreeDoc(doc_);
}

bool Parser::Dump(const char* file) {
  context_ = xmlXPathNewContext(doc_);
  if (!context_) {
    std::cerr << "failed to create XPath context" << std::endl;
    return false;
  }
  // Modules are searched in both model languages, which load the same way.
  xmlXPathRegisterNs(context_, X("is"), X(kIsmlNamespace));
  xmlXPathRegisterNs(context_, X("ph"), X(kPhmlNamespace));
  // The UUID is UUID text, so it cannot end the quoted literal.
  std::string expression = "//is:module[@module-id='" + uuid_ + "']/is:import/*|" +
                           "//ph:module[@module-id='" + uuid_ + "']/ph:import/*";
  object_ = xmlXPathEvalExpression(X(expression.c_str()), context_);
  if (!object_) {
    std::cerr << "invalid XPath pattern: " << expression << std::endl;
    return false;
  }
  xmlNodeSetPtr nodes = object_->nodesetval;
  int count = nodes ? nodes->nodeNr : 0;
  if (count == 0) {
    std::cerr << "no such <import>" << std::endl;
    return false;
  }
  if (count > 1) {
    std::cerr << "invalid <import>: " << count << std::endl;
    return false;
  }
  xmlNodePtr element = nodes->nodeTab[0];
  xmlNodePtr former_root = xmlDocSetRootElement(doc_, element);
  // Prefixes declared on the former ancestors are out of scope now: declare on the new root
  // every namespace that the moved elements and attributes use but no longer see, before the
  // former root (which owns those declarations) is freed.
  bool ok = xmlDOMWrapReconcileNamespaces(nullptr, element, 0) == 0;
  if (!ok) {
    std::cerr << "failed to reconcile namespaces of <import>" << std::endl;
  } else {
    FILE* fp = std::fopen(file, "w");
    if (!fp) {
      std::cerr << "failed to open dump file: " << file << std::endl;
      ok = false;
    } else {
      bool written = xmlDocDump(fp, doc_) >= 0;
      if (std::fclose(fp) != 0) written = false;
      if (!written) {
        std::cerr << "failed to write dump file: " << file << std::endl;
        ok = false;
      }
    }
  }
  if (former_root) xmlFreeNode(former_root);
  return ok;
}

}  // namespace imports
