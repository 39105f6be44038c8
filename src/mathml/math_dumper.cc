// The math dumper's element table and readers.
#include "mathml/math_dumper.h"

#include <cstdlib>
#include <iostream>

namespace mathml {

namespace {

// Sorted by strcmp of local_name: the lookup is a binary search.
const ElementEntry kElementTable[] = {
    {"apply", &MathDumper::ReadApply},
    {"bvar", &MathDumper::ReadBvar},
    {"ci", &MathDumper::ReadCi},
    {"cn", &MathDumper::ReadCn},
    {"csymbol", &MathDumper::ReadCsymbol},
    {"logbase", &MathDumper::ReadLogbase},
    {"matrix", &MathDumper::ReadMatrix},
    {"matrixrow", &MathDumper::ReadMatrixrow},
    {"otherwise", &MathDumper::ReadOtherwise},
    {"piece", &MathDumper::ReadPiece},
    {"piecewise", &MathDumper::ReadPiecewise},
    {"vector", &MathDumper::ReadVector},
};
constexpr std::size_t kElementTableSize = sizeof(kElementTable) / sizeof(kElementTable[0]);

// Counts the elements being read while it lives.
class DepthGuard {
 public:
  explicit DepthGuard(int* depth) : depth_(depth) { ++*depth_; }
  ~DepthGuard() { --*depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int* depth_;
};

}  // namespace

int CompareElementEntry(const void* a, const void* b) {
  return std::strcmp(static_cast<const ElementEntry*>(a)->local_name,
                     static_cast<const ElementEntry*>(b)->local_name);
}

int PrintFailure(const char* message) {
  std::cerr << message << std::endl;
  return -2;
}

int PrintFailure(const char* message, const char* value) {
  std::cerr << message << (value ? value : "") << std::endl;
  return -2;
}

int PrintFailure(const char* message, const xmlChar* value) {
  return PrintFailure(message, reinterpret_cast<const char*>(value));
}

int MathDumper::ReadElement(int space) {
  if (depth_ >= kMaxDepth) {
    std::cerr << "MathML nested deeper than " << kMaxDepth << " levels" << std::endl;
    return -2;
  }
  DepthGuard guard(&depth_);
  const char* name = xml::LocalName(text_reader_);
  ElementEntry key = {name, nullptr};
  const void* found =
      std::bsearch(&key, kElementTable, kElementTableSize, sizeof(ElementEntry),
                   CompareElementEntry);
  if (space) *os_ << ' ';
  if (found) return (this->*(static_cast<const ElementEntry*>(found)->reader))();
  // An element the table does not name is written by its name; its children are met by
  // the enclosing reader and become items of the enclosing group in their turn.
  *os_ << name;
  return xmlTextReaderRead(text_reader_);
}

// Writes "(" and name (nothing for an application), the element children as items, and
// ")". Only an application's first child, its operator, goes without a leading blank.
int MathDumper::ReadGroup(const char* name) {
  bool apply = name == nullptr;
  *os_ << '(';
  if (!apply) *os_ << name;
  const char* end_name = apply ? "apply" : name;
  if (xmlTextReaderIsEmptyElement(text_reader_) == 1) {
    *os_ << ')';
    return xmlTextReaderRead(text_reader_);
  }
  int count = 0;
  int status = xmlTextReaderRead(text_reader_);
  while (status > 0) {
    int type = xmlTextReaderNodeType(text_reader_);
    if (type == XML_READER_TYPE_ELEMENT) {
      status = ReadElement(apply ? count : 1);
      ++count;
      continue;
    }
    if (type == XML_READER_TYPE_END_ELEMENT &&
        std::strcmp(xml::LocalName(text_reader_), end_name) == 0) {
      *os_ << ')';
      return xmlTextReaderRead(text_reader_);
    }
    status = xmlTextReaderRead(text_reader_);
  }
  return status;
}

// Writes prefix and the element's text: all text and CDATA inside it, in document order,
// copied unchanged; where the text goes into statement text, a line feed is refused.
int MathDumper::ReadToken(const char* prefix, const char* name) {
  xmlChar* text = nullptr;
  if (xmlTextReaderIsEmptyElement(text_reader_) != 1) {
    // The element's subtree is read ahead to collect its text; a malformed one fails here.
    if (!xmlTextReaderExpand(text_reader_)) return -1;
    text = xmlTextReaderReadString(text_reader_);
  }
  if (!text || !*text) {
    xmlFree(text);
    std::cerr << "missing body of <" << name << ">" << std::endl;
    return -2;
  }
  const char* body = reinterpret_cast<const char*>(text);
  if (token_text_ == TokenText::kNoLineFeed && std::strchr(body, '\n')) {
    xmlFree(text);
    std::cerr << "line feed in body of <" << name << ">" << std::endl;
    return -2;
  }
  *os_ << prefix << body;
  xmlFree(text);
  // The enclosing reader passes over the text and the end tag; an element inside the token
  // (such as <sep/>) becomes a further item of the enclosing group.
  return xmlTextReaderRead(text_reader_);
}

int MathDumper::ReadApply() { return ReadGroup(nullptr); }
int MathDumper::ReadBvar() { return ReadGroup("bvar"); }
int MathDumper::ReadCi() { return ReadToken("%", "ci"); }
int MathDumper::ReadCn() { return ReadToken("", "cn"); }
int MathDumper::ReadCsymbol() { return ReadToken("$", "csymbol"); }
int MathDumper::ReadLogbase() { return ReadGroup("logbase"); }
int MathDumper::ReadMatrix() { return ReadGroup("matrix"); }
int MathDumper::ReadMatrixrow() { return ReadGroup("matrixrow"); }
int MathDumper::ReadOtherwise() { return ReadGroup("otherwise"); }
int MathDumper::ReadPiece() { return ReadGroup("piece"); }
int MathDumper::ReadPiecewise() { return ReadGroup("piecewise"); }
int MathDumper::ReadVector() { return ReadGroup("vector"); }

}  // namespace mathml
