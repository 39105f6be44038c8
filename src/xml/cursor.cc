// The cursor's moves that need no handler.
#include "xml/cursor.h"

namespace xml {

const char* LocalName(xmlTextReaderPtr reader) {
  // The reader owns this string, so it is not freed here.
  const xmlChar* name = xmlTextReaderConstLocalName(reader);
  return name ? reinterpret_cast<const char*>(name) : "";
}

int Cursor::Advance() { return xmlTextReaderRead(reader_); }

int Cursor::Skip() {
  xmlTextReaderMoveToElement(reader_);
  return xmlTextReaderNext(reader_);
}

bool Cursor::AtElement() const { return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT; }

// The call gives -1 on an error, which counts as not empty.
bool Cursor::AtEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }

std::string Cursor::ElementText() {
  // This call returns an allocated copy, unlike the Const accessors, so it must be released with
  // xmlFree once copied into the result.
  xmlChar* text = xmlTextReaderReadString(reader_);
  if (!text) return std::string();
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

}  // namespace xml
