// How the chain reads a model document with the XML library: the parse options, what is
// done with entities, and the library's reports on a malformed document, each on one line of
// standard error.
//
// Entities declared inside the document are expanded where they are referenced, in element
// text and attribute values alike. Nothing outside the document is ever read: an external
// DTD is not loaded, and a reference to an external entity (general or parameter), or to an
// entity whose declaration would be in the unloaded DTD, ends the parse with an error.
//
// Left alone, the library writes every error it meets with lines of context below it, and a
// single fault (a truncated file, an entity that expands without end) can give dozens of
// lines; a program that reads one document only needs the first.
#ifndef OSTREL_PHML_XML_ERRORS_H_
#define OSTREL_PHML_XML_ERRORS_H_

#include <libxml/parser.h>

namespace phml {

// The options of every parse of a model document: entities replaced by their text, no
// network access.
constexpr int kDocumentParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET;

// From now on the XML library reports through this process, each report as one line
// "<file>:<line>: <domain> error : <message>" in the library's own words ("warning" for a
// warning), up to the first fatal error or failure to read the file; what comes after that
// follows from it and is not reported. A refused external entity is reported the same way,
// as "I/O error : external entity not loaded: " and its URI. document names the file for
// reports that carry no file name of their own, such as those raised inside an entity's
// text. Call it after the parser has been initialised.
void ReportXmlErrorsOnOneLine(const char* document);

// The same policy on entities, with every report of the library held back: for a program
// that says in its own words that the document could not be read.
void HoldBackXmlErrors();

// True once a parse has been stopped for an entity that it may not read. A whole-document
// parse may still return a document then, which must not be used.
bool EntityRefused();

}  // namespace phml

#endif
