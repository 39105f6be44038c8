// ostrel-importdump UUID PATH: the SBML document of a module's internal import, cut out of
// the model file that the database PATH names, written to "<UUID>.xml".
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include "imports/import_parser.h"
#include "modelpath.h"
#include "options.h"
#include "phml/xml_errors.h"
#include "uuid_text.h"

int main(int argc, char** argv) {
  LIBXML_TEST_VERSION
  xmlInitParser();

  OptionsTable table(" UUID PATH");
  table.options().add_options()
      ("uuid", po::value<std::string>(), "Input uuid")
      ("input", po::value<std::string>(), "Input file name");
  table.positional().add("uuid", 1).add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  bool complete = vm.count("uuid") && vm.count("input");
  if (vm.count("help") || !complete) {
    table.ExitWithUsage(argv[0], vm.count("help") && complete ? 0 : 1);
  }

  std::string uuid = vm["uuid"].as<std::string>();
  if (!IsUuidText(uuid)) {
    std::cerr << "invalid UUID: " << uuid << std::endl;
    return 1;
  }
  std::string input = vm["input"].as<std::string>();
  char* model_file = GetModelFilename(input.c_str());
  // The one line below reports a malformed document; the parser's own messages are held back.
  // The file is opened here, so that the entity loader, which refuses everything, is only
  // asked for entities.
  phml::HoldBackXmlErrors();
  xmlDocPtr doc = nullptr;
  int fd = open(model_file, O_RDONLY);
  if (fd >= 0) {
    doc = xmlReadFd(fd, model_file, nullptr,
                    phml::kDocumentParseOptions | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    close(fd);
  }
  if (doc && phml::EntityRefused()) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (!doc) {
    std::cerr << "xml file seems malformed: " << model_file << std::endl;
    delete[] model_file;
    return 1;
  }
  delete[] model_file;
  char file[64];
  std::snprintf(file, sizeof(file), "%s.xml", uuid.c_str());
  bool dumped;
  {
    imports::Parser parser(uuid, doc);
    dumped = parser.Dump(file);
  }
  xmlCleanupParser();
  return dumped ? 0 : 1;
}
