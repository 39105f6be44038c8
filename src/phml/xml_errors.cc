// One-line reports of the XML library's errors and warnings.
#include "phml/xml_errors.h"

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
bool g_fatal_reported = false;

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

void ReportOnOneLine(void*, ErrorPointer error) {
  // After a fatal error, or a failure to read the file, the parser stops; what it reports then
  // follows from that error.
  if (!error || g_fatal_reported) return;
  if (error->level == XML_ERR_FATAL || error->domain == XML_FROM_IO) g_fatal_reported = true;
  bool warning = error->level == XML_ERR_WARNING;
  std::string message = error->message ? error->message : "malformed document";
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
  std::cerr << (error->file && *error->file ? error->file : g_document.c_str());
  if (error->line > 0) std::cerr << ':' << error->line;
  std::cerr << ": " << DomainName(error->domain) << (warning ? "warning" : "error") << " : "
            << message << std::endl;
}

}  // namespace

void ReportXmlErrorsOnOneLine(const char* document) {
  g_document = document;
  g_fatal_reported = false;
  xmlSetStructuredErrorFunc(nullptr, ReportOnOneLine);
}

}  // namespace phml
