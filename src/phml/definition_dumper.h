// The definition dumper: reads one PHML <definition> element, its <math> children or a
// <case-set> of <case> elements with <condition> elements and nested definitions, and writes
// the math text of the whole through a math dumper into the stream its owner supplies:
// " (case-set (case (condition ...) ...) ...)" for definitions by cases.
//
// The owner T supplies:
//   std::ostream* GetOutputStream();  where the text goes (asked once, at construction)
//   void OpenDefinition(int level);   before anything of a definition is written
//   void CloseDefinition(int level);  at the definition's end tag, after all of its text
// where level is 0 for the definition handed over and one more per case-set nesting.
//
// Statuses as in the math dumper: positive to go on from the current node, 0 at the end
// of the document, -1 from the XML reader, -2 after a one-line message.
#ifndef OSTREL_PHML_DEFINITION_DUMPER_H_
#define OSTREL_PHML_DEFINITION_DUMPER_H_

#include <libxml/xmlreader.h>

#include <cstring>
#include <ostream>

#include "mathml/math_dumper.h"
#include "xml/cursor.h"

namespace phml {

// The deepest nesting of definitions inside case sets that is read.
constexpr int kMaxDefinitionLevel = 1000;

// Counts the element children of one <math> element: only one is allowed.
class MathChildCounter {
 public:
  // i for the first element child; prints "two or more elements in <math>" and returns -2
  // for any later one.
  int Handle(int i);

 private:
  int count_ = 0;
};

// Helpers of the dumper's loops.
bool IsElementNamed(xmlTextReaderPtr text_reader, int type, const char* name);
int PrintDefinitionLevelFailure();

template <typename T>
class DefinitionDumper {
 public:
  using Handler = MathChildCounter;

  // Neither the reader handle nor the owner is owned. token_text says what a token of the
  // math may hold.
  DefinitionDumper(const xmlTextReaderPtr& text_reader, T* reader,
                   mathml::TokenText token_text = mathml::TokenText::kAsWritten)
      : text_reader_(text_reader),
        math_dumper_(text_reader, reader->GetOutputStream(), token_text),
        reader_(reader) {}

  // The reader stands on a <definition> start tag, or on one of its attributes when the
  // caller has examined them already: the attributes are visited from the current one on.
  // A definition of type "assign" or "loop" is skipped with its content: nothing is written
  // and neither hook is called; so is a definition in empty form, which has no math.
  // Returns the status after </definition>. Callers pass level 0.
  int Read(int level);

  // The parts of Read. Each returns a positive status with the reader on the element's end
  // tag (or on the element itself in empty form), after writing its closing ")".
  int ReadCaseSet(int level);
  int ReadCase(int level);
  int ReadCondition();

 private:
  bool IsStart(const char* name) const {
    return IsElementNamed(text_reader_, XML_READER_TYPE_ELEMENT, name);
  }
  bool IsEnd(const char* name) const {
    return IsElementNamed(text_reader_, XML_READER_TYPE_END_ELEMENT, name);
  }
  int ReadMath() {
    Handler handler;
    return math_dumper_.Read(&handler);
  }

  const xmlTextReaderPtr& text_reader_;
  mathml::MathDumper math_dumper_;
  T* reader_;
};

template <typename T>
int DefinitionDumper<T>::Read(int level) {
  if (level > kMaxDefinitionLevel) return PrintDefinitionLevelFailure();
  while (xmlTextReaderMoveToNextAttribute(text_reader_) == 1) {
    if (xmlTextReaderIsNamespaceDecl(text_reader_) == 1) continue;
    if (std::strcmp(xml::LocalName(text_reader_), "type") != 0) continue;
    const char* value = reinterpret_cast<const char*>(xmlTextReaderConstValue(text_reader_));
    if (value && (std::strcmp(value, "assign") == 0 || std::strcmp(value, "loop") == 0)) {
      xmlTextReaderMoveToElement(text_reader_);
      return xmlTextReaderNext(text_reader_);
    }
  }
  xmlTextReaderMoveToElement(text_reader_);
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return xmlTextReaderRead(text_reader_);
  reader_->OpenDefinition(level);
  std::ostream* os = reader_->GetOutputStream();
  int status = xmlTextReaderRead(text_reader_);
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      if (IsStart("math")) {
        status = ReadMath();
        continue;
      }
      if (IsStart("case-set")) {
        *os << " (case-set";
        status = ReadCaseSet(level);
        if (status > 0) status = xmlTextReaderRead(text_reader_);
        continue;
      }
      return mathml::PrintFailure("unexpected child element of <definition>: ",
                                  xml::LocalName(text_reader_));
    }
    if (IsEnd("definition")) {
      reader_->CloseDefinition(level);
      return xmlTextReaderRead(text_reader_);
    }
    status = xmlTextReaderRead(text_reader_);
  }
  return status;
}

template <typename T>
int DefinitionDumper<T>::ReadCaseSet(int level) {
  std::ostream* os = reader_->GetOutputStream();
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) {
    *os << ')';
    return 1;
  }
  int status;
  while ((status = xmlTextReaderRead(text_reader_)) > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      if (!IsStart("case"))
        return mathml::PrintFailure("unknown child element of <case-set>: ",
                                    xml::LocalName(text_reader_));
      *os << " (case";
      status = ReadCase(level);
      if (status <= 0) return status;
      continue;
    }
    if (IsEnd("case-set")) {
      *os << ')';
      return 1;
    }
  }
  return status;
}

template <typename T>
int DefinitionDumper<T>::ReadCase(int level) {
  std::ostream* os = reader_->GetOutputStream();
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) {
    *os << ')';
    return 1;
  }
  int status = xmlTextReaderRead(text_reader_);
  while (status > 0) {
    if (IsStart("condition")) {
      status = ReadCondition();
      if (status > 0) status = xmlTextReaderRead(text_reader_);
      continue;
    }
    if (IsStart("definition")) {
      status = Read(level + 1);
      continue;
    }
    if (IsEnd("case")) {
      *os << ')';
      return 1;
    }
    // Anything else, element starts included, is walked through: conditions and
    // definitions inside unknown elements are still found.
    status = xmlTextReaderRead(text_reader_);
  }
  return status;
}

template <typename T>
int DefinitionDumper<T>::ReadCondition() {
  while (xmlTextReaderMoveToNextAttribute(text_reader_) == 1) {
    if (xmlTextReaderIsNamespaceDecl(text_reader_) == 1) continue;
    if (std::strcmp(xml::LocalName(text_reader_), "format") != 0) continue;
    const xmlChar* value = xmlTextReaderConstValue(text_reader_);
    if (!value || std::strcmp(reinterpret_cast<const char*>(value), "mathml") != 0)
      return mathml::PrintFailure("unknown format of <condition>: ", value);
  }
  xmlTextReaderMoveToElement(text_reader_);
  std::ostream* os = reader_->GetOutputStream();
  *os << " (condition";
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) {
    *os << ')';
    return 1;
  }
  int status = xmlTextReaderRead(text_reader_);
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      if (!IsStart("math"))
        return mathml::PrintFailure("unexpected child element of <condition>: ",
                                    xml::LocalName(text_reader_));
      status = ReadMath();
      continue;
    }
    if (IsEnd("condition")) {
      *os << ')';
      return 1;
    }
    status = xmlTextReaderRead(text_reader_);
  }
  return status;
}

}  // namespace phml

#endif
