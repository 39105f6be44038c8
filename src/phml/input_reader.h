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

// A reader of the model file of the "input" option (the name as GetModelFilename gives it),
// or of standard input; null after "could not read the input" when none can be made. A
// malformed document is reported on one line, as ostrel-phml reports it.
inline xmlTextReaderPtr OpenInputReader(const boost::program_options::variables_map& vm) {
  xmlTextReaderPtr reader;
  if (vm.count("input")) {
    char* model_file = GetModelFilename(vm["input"].as<std::string>().c_str());
    ReportXmlErrorsOnOneLine(model_file);
    reader = xmlReaderForFile(model_file, nullptr, 0);
    delete[] model_file;
  } else {
    ReportXmlErrorsOnOneLine("standard input");
    reader = xmlReaderForFd(0, "", nullptr, 0);
  }
  if (!reader) std::cerr << "could not read the input" << std::endl;
  return reader;
}

}  // namespace phml

#endif
