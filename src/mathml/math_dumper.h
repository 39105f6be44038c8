// The math dumper: reads one MathML content element from a libxml2 streaming text reader
// and writes it to an output stream as prefix math text: an application is a parenthesised
// operator followed by its operands, an identifier carries a leading '%', a csymbol a
// leading '$', a number is copied verbatim, and each item is preceded by one blank.
//
// Every reading member returns a status: positive to go on from the node where the reader
// now stands, 0 at the end of the document, -1 from the XML reader, -2 after a one-line
// message on standard error.
#ifndef OSTREL_MATHML_MATH_DUMPER_H_
#define OSTREL_MATHML_MATH_DUMPER_H_

#include <libxml/xmlreader.h>

#include <cstring>
#include <ostream>

#include "xml/cursor.h"

namespace mathml {

class MathDumper;

// One row of the element table: the local name of a MathML element and its reader.
struct ElementEntry {
  const char* local_name;
  int (MathDumper::*reader)();
};

// strcmp of two entries' local names, for bsearch over the sorted table.
int CompareElementEntry(const void* a, const void* b);

// The deepest nesting of MathML elements read; a deeper document is refused with a message
// instead of exhausting the stack.
constexpr int kMaxDepth = 1000;

// Prints one line on standard error and returns -2, the status of a failure with a message.
int PrintFailure(const char* message);
int PrintFailure(const char* message, const char* value);
int PrintFailure(const char* message, const xmlChar* value);

// What a token's text may hold. The model database keeps token text byte for byte, line
// breaks included; statement text is one statement per line, so what goes there refuses a
// line feed (a carriage return, which statement text skips, passes).
enum class TokenText { kAsWritten, kNoLineFeed };

class MathDumper {
 public:
  // Neither the reader handle nor the stream is owned; one instance may read any number
  // of elements in turn.
  MathDumper(const xmlTextReaderPtr& text_reader, std::ostream* os,
             TokenText token_text = TokenText::kAsWritten)
      : text_reader_(text_reader), os_(os), token_text_(token_text) {}

  // The reader stands on an element start. Writes one blank when space is non-zero, then
  // the element as one item.
  int ReadElement(int space);

  // The readers of the element table, each entered on its element's start tag.
  int ReadApply();
  int ReadBvar();
  int ReadCi();
  int ReadCn();
  int ReadCsymbol();
  int ReadLogbase();
  int ReadMatrix();
  int ReadMatrixrow();
  int ReadOtherwise();
  int ReadPiece();
  int ReadPiecewise();
  int ReadVector();

  // The reader stands on a <math> start tag. Writes each element child as an item with its
  // leading blank, handing each positive status to handler->Handle(status) and going on with
  // what it returns; ends after </math>.
  template <typename THandler>
  int Read(THandler* handler);

 private:
  int ReadGroup(const char* name);
  int ReadToken(const char* prefix, const char* name);

  const xmlTextReaderPtr& text_reader_;
  std::ostream* os_;
  TokenText token_text_;
  int depth_ = 0;  // MathML elements being read, for the nesting bound
};

template <typename THandler>
int MathDumper::Read(THandler* handler) {
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return xmlTextReaderRead(text_reader_);
  int status = xmlTextReaderRead(text_reader_);
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      status = ReadElement(1);
      if (status > 0) status = handler->Handle(status);
      continue;
    }
    if (type == XML_READER_TYPE_END_ELEMENT &&
        std::strcmp(xml::LocalName(text_reader_), "math") == 0) {
      return xmlTextReaderRead(text_reader_);
    }
    status = xmlTextReaderRead(text_reader_);
  }
  return status;
}

}  // namespace mathml

#endif
