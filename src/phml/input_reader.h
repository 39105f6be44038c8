// The document reader of a program that takes its model file as an optional operand: the
// file named by the "input" option, or standard input without one.
#ifndef OSTREL_PHML_INPUT_READER_H_
#define OSTREL_PHML_INPUT_READER_H_

#include <libxml/xmlreader.h>

#include <iostream>
#include <string>

#include <boost/program_options.hpp>

#include "modelpath.h"
#include "phml/xml_errors.h"

namespace phml {

// A reader of the model file at model_file, or of standard input when it is null, with
// entities and errors handled as xml_errors.h says; null after "could not read the input"
// when none can be made.
inline xmlTextReaderPtr OpenDocumentReader(const char* model_file) {
  xmlTextReaderPtr reader;
  if (model_file) {
    ReportXmlErrorsOnOneLine(model_file);
    reader = xmlReaderForFile(model_file, nullptr, kDocumentParseOptions);
  } else {
    ReportXmlErrorsOnOneLine("standard input");
    reader = xmlReaderForFd(0, "", nullptr, kDocumentParseOptions);
  }
  if (!reader) std::cerr << "could not read the input" << std::endl;
  return reader;
}

// A reader of the model file of the "input" option (the name as GetModelFilename gives it),
// or of standard input (OpenDocumentReader).
inline xmlTextReaderPtr OpenInputReader(const boost::program_options::variables_map& vm) {
  if (!vm.count("input")) return OpenDocumentReader(nullptr);
  char* model_file = GetModelFilename(vm["input"].as<std::string>().c_str());
  xmlTextReaderPtr reader = OpenDocumentReader(model_file);
  delete[] model_file;
  return reader;
}

}  // namespace phml

#endif
