// Expanding the entities of an SBML document with the XML library, under the chain's rules
// for model documents (no network, no external entity).
#include "sbml/entities.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "phml/xml_errors.h"

namespace sbml {

namespace {

struct DocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The library's last error as "line N: message", without its line end.
std::string LastError() {
  const xmlError* e = xmlGetLastError();
  if (!e || !e->message) return "XML content is not well-formed.";
  std::string message = e->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return (e->line > 0 ? "line " + std::to_string(e->line) + ": " : std::string()) + message;
}

}  // namespace

bool ReadWithEntitiesExpanded(const std::string& path, std::string* text, std::string* error) {
  // The document is read here and parsed from memory: the entity loader, which refuses
  // everything, is also the way the library would open a file by name.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "line 1: File unreadable.";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "file too large";
    return false;
  }
  xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
  phml::HoldBackXmlErrors();
  xmlResetLastError();
  std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
                                                        path.c_str(), nullptr,
                                                        phml::kDocumentParseOptions));
  bool refused = phml::EntityRefused();
  std::string failure = refused ? "external entity not loaded" : LastError();
  // libSBML reads the text next with reports of its own.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlSetExternalEntityLoader(loader);
  if (!doc || refused) {
    *error = failure;
    return false;
  }
  if (xmlDtd* dtd = xmlGetIntSubset(doc.get())) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(dtd));
    xmlFreeDtd(dtd);
  }
  xmlChar* dump = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc.get(), &dump, &size, "UTF-8");
  if (!dump) {
    *error = "out of memory";
    return false;
  }
  text->assign(reinterpret_cast<const char*>(dump), static_cast<std::size_t>(size));
  xmlFree(dump);
  return true;
}

}  // namespace sbml
