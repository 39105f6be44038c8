// ostrel-file: names the language of a job's model file by one word on standard output
// ("phsp", "phml", "isml", "cellml", "sbml", "mathml" or "sedml"), decided by the namespace
// and local name of the document's root element.
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "namespaces.h"
#include "options.h"
#include "phml/input_reader.h"

namespace {

// The language word of a root element, first match in table order; null when none matches.
// A root element without a namespace matches nothing.
const char* DetectLanguage(const char* ns, const char* name) {
  struct Row {
    const char* word;
    const char* ns;
    bool stem;  // ns is a substring to look for, not the whole URI
    const char* root;
  };
  static const Row kRows[] = {
      {"phsp", kPhspNamespace, false, "phsp"},
      {"phml", kPhmlNamespace, false, "insilico-model"},
      {"isml", kIsmlNamespace, false, "insilico-model"},
      {"cellml", kCellmlNamespaceStem, true, "model"},
      {"sbml", kSbmlNamespaceStem, true, "sbml"},
      {"mathml", kMathmlNamespace, false, "math"},
      {"sedml", kSedmlNamespace, false, "sedML"},
  };
  if (!ns || !name) return nullptr;
  for (const Row& row : kRows) {
    bool ns_matches = row.stem ? std::strstr(ns, row.ns) != nullptr : std::strcmp(ns, row.ns) == 0;
    if (ns_matches && std::strcmp(name, row.root) == 0) return row.word;
  }
  return nullptr;
}

// Reads up to the root element and prints its language. Returns the exit status.
int Detect(xmlTextReaderPtr reader) {
  int ret;
  while ((ret = xmlTextReaderRead(reader)) == 1) {
    if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) break;
  }
  if (ret != 1) return 1;  // no root element; the XML library has reported any parse error
  const char* ns = reinterpret_cast<const char*>(xmlTextReaderConstNamespaceUri(reader));
  const char* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
  if (const char* word = DetectLanguage(ns, name)) {
    std::printf("%s\n", word);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "failed to write the output\n");
      return 1;
    }
    return 0;
  }
  std::string message = "unknown pair of namespace and element";
  if (ns) message += std::string(":") + ns;
  if (name) message += std::string(": <") + name + ">";
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  LIBXML_TEST_VERSION
  xmlInitParser();

  OptionsTable table(" [OPTIONS] [PATH]");
  table.options().add_options()("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) {
    xmlCleanupParser();
    table.ExitWithUsage(argv[0], 1);
  }
  if (vm.count("help")) {
    xmlCleanupParser();
    table.ExitWithUsage(argv[0], 0);
  }

  xmlTextReaderPtr reader = phml::OpenInputReader(vm);
  if (!reader) {
    xmlCleanupParser();
    return 1;
  }
  int status = Detect(reader);
  xmlFreeTextReader(reader);
  xmlCleanupParser();
  return status;
}
