// The one way the chain's XML readers move through a document: a cursor over a libxml2
// streaming text reader, with the walk over an element's content and the visit of its
// attributes. Elements and attributes are named by their local names, namespaces ignored.
//
// Status convention, shared by every reader built on the cursor: positive to go on, with the
// reader on the node to examine next; 0 at the end of the document; -1 from the XML library;
// -2 after the reader's own one-line message.
#ifndef OSTREL_XML_CURSOR_H_
#define OSTREL_XML_CURSOR_H_

#include <libxml/xmlreader.h>

#include <string>

namespace xml {

// The local name of the node the reader stands on; empty when it has none.
const char* LocalName(xmlTextReaderPtr reader);

class Cursor {
 public:
  // Returned by an element or attribute handler of Walk and VisitAttributes: not handled
  // here, go on (into the element's content for Walk).
  static constexpr int kPassOver = 0x7fffffff;

  // The reader is not owned.
  explicit Cursor(xmlTextReaderPtr reader) : reader_(reader) {}

  xmlTextReaderPtr reader() const { return reader_; }

  int Advance();  // the next node in document order
  // Past the current element and its whole subtree, also from one of its attributes.
  int Skip();
  bool AtElement() const;
  bool AtEmptyElement() const;
  const char* LocalName() const { return xml::LocalName(reader_); }
  // The text inside the current element, concatenated; empty when it holds none.
  std::string ElementText();

  // Walks the content of the element at the cursor up to its end tag (at once for an element
  // in the empty form) and calls on_element(local name) for each element start met on the
  // way. on_element returns kPassOver to walk on into that element, or the status of the
  // reader it handed the element to. Returns 1 with the cursor on the end tag (or on the
  // empty element itself), or the first status that is not positive.
  template <typename F>
  int Walk(F on_element);

  // Calls on_attribute(local name, value) for each attribute of the element at the cursor,
  // in document order, namespace declarations passed over. on_attribute returns kPassOver to
  // go on; any other value stops the visit and is returned. Returns kPassOver when every
  // attribute was visited. The cursor is back on the element afterwards.
  template <typename F>
  int VisitAttributes(F on_attribute);

 private:
  xmlTextReaderPtr reader_;
};

template <typename F>
int Cursor::Walk(F on_element) {
  if (AtEmptyElement()) return 1;
  int depth = xmlTextReaderDepth(reader_);
  int status = Advance();
  while (status > 0) {
    int type = xmlTextReaderNodeType(reader_);
    if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(reader_) == depth) return 1;
    if (type == XML_READER_TYPE_ELEMENT) {
      status = on_element(LocalName());
      if (status == kPassOver) status = Advance();
    } else {
      status = Advance();
    }
  }
  return status;
}

template <typename F>
int Cursor::VisitAttributes(F on_attribute) {
  int result = kPassOver;
  for (int more = xmlTextReaderMoveToFirstAttribute(reader_); more == 1;
       more = xmlTextReaderMoveToNextAttribute(reader_)) {
    if (xmlTextReaderIsNamespaceDecl(reader_) == 1) continue;
    const xmlChar* value = xmlTextReaderConstValue(reader_);
    result = on_attribute(std::string(LocalName()),
                          std::string(value ? reinterpret_cast<const char*>(value) : ""));
    if (result != kPassOver) break;
  }
  xmlTextReaderMoveToElement(reader_);
  return result;
}

}  // namespace xml

#endif
