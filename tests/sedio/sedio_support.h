// Helpers for the SED-ML library's tests: documents that release themselves, reading a
// document from text and writing one to text through files in a sandbox, and the folder of
// third-party SED-ML examples.
#ifndef OSTREL_TESTS_SEDIO_SEDIO_SUPPORT_H_
#define OSTREL_TESTS_SEDIO_SEDIO_SUPPORT_H_

#include <memory>
#include <string>

#include "sedio/document.h"
#include "support/program.h"

namespace sedio_test {

struct DocumentDeleter {
  void operator()(sedml_document* document) const { sedml_destroy_document(document); }
};
using Document = std::unique_ptr<sedml_document, DocumentDeleter>;

inline Document NewDocument() { return Document(sedml_create_document()); }

// The SED-ML L1V1 namespace and a sedML root around body.
extern const char kSedmlNs[];
std::string Sedml(const std::string& body);

// What one read gave: the read's result and the document (kept after a failed read).
struct Loaded {
  int result;
  Document document;
  sedml_sedml* sedml() const { return document->sedml; }
};

// Reads text as a file, with the schema file xsd when it is not empty.
Loaded ReadText(const std::string& text, const std::string& xsd = "");
Loaded ReadPath(const std::string& path, const std::string& xsd = "");

// What one write gave: the write's result and the file's bytes.
struct Written {
  int result;
  std::string bytes;
};
Written WriteText(const sedml_document* document);

// The folder of the third-party SED-ML examples beside the project, or "" when missing.
std::string ExamplesDir();

// Switches LC_NUMERIC to a locale made in box whose decimal separator is a comma; false
// when no such locale can be made here.
bool UseCommaLocale(const testing_support::Sandbox& box);

// A zero-filled object of type T from the runtime allocator, as callers build elements.
template <typename T>
T* Make() {
  return static_cast<T*>(calloc(1, sizeof(T)));
}

// A heap copy of text from the runtime allocator.
char* Text(const char* text);

}  // namespace sedio_test

#endif
