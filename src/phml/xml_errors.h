// The XML library's reports on a malformed document, each on one line of standard error.
// Left alone, the library writes every error it meets with lines of context below it, and a
// single fault (a truncated file, an entity that expands without end) can give dozens of
// lines; a program that reads one document only needs the first.
#ifndef OSTREL_PHML_XML_ERRORS_H_
#define OSTREL_PHML_XML_ERRORS_H_

namespace phml {

// From now on the XML library reports through this process, each report as one line
// "<file>:<line>: <domain> error : <message>" in the library's own words ("warning" for a
// warning), up to the first fatal error or failure to read the file; what comes after that
// follows from it and is not reported. document names the file for reports that carry no
// file name of their own, such as those raised inside an entity's text. Call it after the
// parser has been initialised.
void ReportXmlErrorsOnOneLine(const char* document);

}  // namespace phml

#endif
