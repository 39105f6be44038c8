// One-line reports of the XML library's errors and warnings, and the refusal of entities
// from outside the document.
#include "phml/xml_errors.h"

#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <iostream>
#include <string>

namespace phml {

namespace {

#if LIBXML_VERSION >= 21200
using ErrorPointer = const xmlError*;
#else
using ErrorPointer = xmlErrorPtr;
#endif

std::string g_document;
bool g_quiet = false;
bool g_fatal_reported = false;
bool g_entity_refused = false;

// The library's name for where a report comes from, as it prefixes its own reports.
const char* DomainName(int domain) {
  switch (domain) {
    case XML_FROM_PARSER: return "parser ";
    case XML_FROM_NAMESPACE: return "namespace ";
    case XML_FROM_IO: return "I/O ";
    case XML_FROM_MEMORY: return "memory ";
    case XML_FROM_I18N: return "encoding ";
    default: return "";
  }
}

// One report on one line; after a fatal one nothing more is reported.
void Report(const char* file, int line, int domain, bool warning, bool fatal, std::string message) {
  if (g_fatal_reported) return;
  if (fatal) g_fatal_reported = true;
  if (g_quiet) return;
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
  std::cerr << (file && *file ? file : g_document.c_str());
  if (line > 0) std::cerr << ':' << line;
  std::cerr << ": " << DomainName(domain) << (warning ? "warning" : "error") << " : " << message
            << std::endl;
}

void ReportOnOneLine(void*, ErrorPointer error) {
  if (!error) return;
  // An entity that is referenced but not declared would be declared in the external DTD,
  // which is not loaded: its text would be lost without a word, so the parse ends here.
  bool undeclared = error->code == XML_WAR_UNDECLARED_ENTITY;
  if (undeclared && error->ctxt) {
    g_entity_refused = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(error->ctxt));
  }
  // After a fatal error, or a failure to read the file, the parser stops; what it reports then
  // follows from that error.
  bool fatal = error->level == XML_ERR_FATAL || error->domain == XML_FROM_IO || undeclared;
  Report(error->file, error->line, error->domain, error->level == XML_ERR_WARNING, fatal,
         error->message ? error->message : "malformed document");
}

// The entity loader: nothing outside the document is read. The library goes on without a
// word when a loader gives nothing, so the loader gives an entity text that cannot be parsed,
// which ends the parse with a fatal error; the refusal is the one report.
xmlParserInputPtr RefuseExternalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  g_entity_refused = true;
  int line = ctxt && ctxt->input ? ctxt->input->line : 0;
  Report(nullptr, line, XML_FROM_IO, false, true,
         std::string("external entity not loaded: ") + (url ? url : ""));
  if (!ctxt) return nullptr;
  return xmlNewStringInputStream(ctxt, reinterpret_cast<const xmlChar*>("<"));
}

void Install(const char* document, bool quiet) {
  g_document = document;
  g_quiet = quiet;
  g_fatal_reported = false;
  g_entity_refused = false;
  xmlSetStructuredErrorFunc(nullptr, ReportOnOneLine);
  xmlSetExternalEntityLoader(RefuseExternalEntity);
}

}  // namespace

void ReportXmlErrorsOnOneLine(const char* document) { Install(document, false); }

void HoldBackXmlErrors() { Install("", true); }

bool EntityRefused() { return g_entity_refused; }

}  // namespace phml
