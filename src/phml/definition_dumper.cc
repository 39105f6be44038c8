// The definition dumper's parts that do not depend on its owner.
#include "phml/definition_dumper.h"

#include <iostream>

namespace phml {

int MathChildCounter::Handle(int i) {
  if (count_++ == 0) return i;
  return mathml::PrintFailure("two or more elements in <math>");
}

bool IsElementNamed(xmlTextReaderPtr text_reader, int type, const char* name) {
  return xmlTextReaderNodeType(text_reader) == type &&
         std::strcmp(xml::LocalName(text_reader), name) == 0;
}

int PrintDefinitionLevelFailure() {
  std::cerr << "definitions nested deeper than " << kMaxDefinitionLevel << " levels of <case-set>"
            << std::endl;
  return -2;
}

}  // namespace phml
