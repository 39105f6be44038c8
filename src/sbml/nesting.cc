// Streaming over an SBML document to measure how deep its elements nest.
#include "sbml/nesting.h"

#include <libxml/xmlreader.h>

#include <cstring>
#include <memory>

#include "mathml/math_dumper.h"

namespace sbml {

namespace {

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

void IgnoreReport(void*, const char*, ...) {}

// While it lives, the XML library's reports that reach no parser (such as "Is a directory"
// when the file is opened) are dropped: libSBML reads the document next and names the
// fault in the one line the program prints.
class QuietLibrary {
 public:
  QuietLibrary() : func_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, IgnoreReport);
  }
  ~QuietLibrary() { xmlSetGenericErrorFunc(context_, func_); }
  QuietLibrary(const QuietLibrary&) = delete;
  QuietLibrary& operator=(const QuietLibrary&) = delete;

 private:
  xmlGenericErrorFunc func_;
  void* context_;
};

}  // namespace

bool CheckNesting(const std::string& path, std::string* error, bool* entities) {
  QuietLibrary quiet;
  *entities = false;
  // No network, no DTD, no entity substitution; the depth is counted here, so libxml2's
  // own bound (which would end the walk as an error) is lifted. The walk stops at the
  // first element beyond the bound, so memory stays bounded too.
  std::unique_ptr<xmlTextReader, ReaderDeleter> reader(xmlReaderForFile(
      path.c_str(), nullptr,
      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader) return true;
  const int bound = mathml::kMaxDepth;
  int math_depth = -1;  // the depth of the <math> element being read, or -1
  while (xmlTextReaderRead(reader.get()) == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
    int depth = xmlTextReaderDepth(reader.get());
    if (math_depth >= 0 && depth <= math_depth) math_depth = -1;
    if (math_depth < 0) {
      const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
      if (name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), "math") == 0) {
        math_depth = depth;
      } else if (depth > bound) {
        *error = "XML nested deeper than " + std::to_string(bound) + " levels";
        return false;
      }
    } else if (depth - math_depth > bound) {
      *error = "MathML nested deeper than " + std::to_string(bound) + " levels";
      return false;
    }
  }
  // Once asked for its document, the reader leaves it to the caller to free, after the
  // reader itself.
  xmlDoc* doc = xmlTextReaderCurrentDoc(reader.get());
  xmlDtd* dtd = doc ? xmlGetIntSubset(doc) : nullptr;
  *entities = dtd && dtd->entities;
  reader.reset();
  if (doc) xmlFreeDoc(doc);
  return true;
}

}  // namespace sbml
