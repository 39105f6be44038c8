// The templates of the loader's walking primitives (see reader.h).
#ifndef OSTREL_LOADER_WALK_INL_H_
#define OSTREL_LOADER_WALK_INL_H_

namespace loader {

// Hands the start tags met inside the current element to on_element. Success is 1 with the cursor
// still on the element's end tag, or on the element itself if it is empty.
template <typename F>
int Reader::Walk(F on_element) {
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return 1;
  int depth = xmlTextReaderDepth(text_reader_);
  int status = Advance();
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    // Matched by depth, not name, since end tags of passed-over descendants lie deeper.
    if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(text_reader_) == depth)
      return 1;
    if (type == XML_READER_TYPE_ELEMENT) {
      status = on_element(LocalName());
      // Any other positive status means on_element already left the cursor on an unexamined node,
      // which another advance would skip.
      if (status == kPassOver) status = Advance();
    } else {
      status = Advance();
    }
  }
  return status;
}

// Returns the first result other than kPassOver, which ends the visit, or kPassOver if there is
// none.
template <typename F>
int Reader::VisitAttributes(F on_attribute) {
  int result = kPassOver;
  for (int more = xmlTextReaderMoveToFirstAttribute(text_reader_); more == 1;
       more = xmlTextReaderMoveToNextAttribute(text_reader_)) {
    if (xmlTextReaderIsNamespaceDecl(text_reader_) == 1) continue;
    const xmlChar* name = xmlTextReaderConstLocalName(text_reader_);
    const xmlChar* value = xmlTextReaderConstValue(text_reader_);
    result = on_attribute(std::string(name ? reinterpret_cast<const char*>(name) : ""),
                          std::string(value ? reinterpret_cast<const char*>(value) : ""));
    if (result != kPassOver) break;
  }
  // Needed after a break too: on an attribute the reader reports a greater depth and no empty
  // element, misleading a following Walk.
  xmlTextReaderMoveToElement(text_reader_);
  return result;
}

}  // namespace loader

#endif
