// The walk that the definition extractors (ostrel-impl, ostrel-extra, ostrel-iv) share: from
// the model document's <module-set> through each functional-unit <module> and its
// <physical-quantity> elements to the element that holds the definitions, whose math text
// goes to standard output as statement text: the module id, the definition's math text
// and a line feed per definition at level 0.
//
// Extractor<Policy> is a program's Reader and the owner of its definition dumper. The
// Policy holds what the program selects:
//   Selection Select(const char* type);   what to do with a quantity of this type
//   const char* element() const;          the quantity's child that is read
//   int ReadElement(Extractor<Policy>*);  reads that child, entered on its start tag
//   bool PrintsModuleId() const;          whether a level-0 definition now prints its id
// Every reading operation returns a status as the dumpers do: positive to go on from the
// node where the reader now stands, 0 at the end of the document, -1 from the XML reader,
// -2 after a one-line message on standard error.
#ifndef OSTREL_PHML_EXTRACTOR_H_
#define OSTREL_PHML_EXTRACTOR_H_

#include <libxml/xmlreader.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "mathml/math_dumper.h"
#include "options.h"
#include "phml/definition_dumper.h"
#include "phml/input_reader.h"
#include "xml/cursor.h"

namespace phml {

// The module being read.
class Module {
 public:
  const char* module_id() const { return has_module_id_ ? module_id_.c_str() : nullptr; }
  void set_module_id(const char* id) {
    module_id_ = id;
    has_module_id_ = true;
  }

 private:
  std::string module_id_;
  bool has_module_id_ = false;
};

enum class Selection { kRead, kSkip, kUnknown };

template <typename Policy>
class Extractor : public xml::Cursor {
 public:
  // The reader handle is not owned. The definitions become statement text, one per line, so
  // a line feed in a token is refused.
  Extractor(xmlTextReaderPtr& text_reader, Policy policy)
      : Cursor(text_reader),
        policy_(policy),
        definition_dumper_(text_reader, this, mathml::TokenText::kNoLineFeed) {}
  Extractor(const Extractor&) = delete;
  Extractor& operator=(const Extractor&) = delete;

  // The owner's side of the definition dumper. Module id and line feed go to the same
  // stream as the math text, so the parts keep their order.
  std::ostream* GetOutputStream() { return &std::cout; }
  void OpenDefinition(int level) {
    if (level == 0 && policy_.PrintsModuleId() && module_ && module_->module_id())
      std::cout << module_->module_id();
  }
  void CloseDefinition(int level) {
    if (level == 0) std::cout << '\n';
  }

  int Read() { return ReadModuleSet(); }

  // Passes over everything up to the first <module-set> and reads its modules; its end tag
  // ends the reading with 0.
  int ReadModuleSet() {
    int status;
    while ((status = Advance()) > 0) {
      if (AtElement() && std::strcmp(LocalName(), "module-set") == 0) break;
    }
    if (status <= 0) return status;
    status = Walk([this](const char* name) {
      if (std::strcmp(name, "module") != 0)
        return mathml::PrintFailure("unknown child of <module-set>: ", name);
      return ReadModule();
    });
    return status > 0 ? 0 : status;
  }

  // Entered on a <module> start tag; a module of another type than "functional-unit" is
  // skipped with its content.
  int ReadModule() {
    module_.reset(new Module);
    bool functional_unit = true;
    VisitAttributes([this, &functional_unit](const std::string& name, const std::string& value) {
      if (name == "module-id") {
        module_->set_module_id(value.c_str());
      } else if (name == "type" && value != "functional-unit") {
        functional_unit = false;
        return 0;
      }
      return kPassOver;
    });
    if (!functional_unit) {
      module_.reset();
      return Skip();
    }
    if (!module_->module_id()) return mathml::PrintFailure("missing module-id of <module>");
    int status = Walk([this](const char* name) {
      if (std::strcmp(name, "physical-quantity") == 0) return ReadPhysicalQuantity();
      return kPassOver;
    });
    module_.reset();
    return status > 0 ? Advance() : status;
  }

  // Entered on a <physical-quantity> start tag; returns with the reader on the node after
  // the quantity.
  int ReadPhysicalQuantity() {
    bool has_id = false;
    Selection selection = Selection::kRead;
    int status = VisitAttributes([&](const std::string& name, const std::string& value) {
      if (name == "physical-quantity-id") {
        if (std::atoi(value.c_str()) <= 0)
          return mathml::PrintFailure("invalid physical-quantity-id of <physical-quantity>: ",
                                      value.c_str());
        has_id = true;
      } else if (name == "type") {
        selection = policy_.Select(value.c_str());
        if (selection == Selection::kSkip) return 0;
        if (selection == Selection::kUnknown)
          return mathml::PrintFailure("unknown type fo <physical-quantity>: ", value.c_str());
      }
      return kPassOver;
    });
    if (status < 0) return status;
    if (selection == Selection::kSkip) return Skip();
    if (!has_id)
      return mathml::PrintFailure("missing physical-quantity-id of <physical-quantity>");
    status = Walk([this](const char* name) {
      if (std::strcmp(name, policy_.element()) == 0) return policy_.ReadElement(this);
      return kPassOver;
    });
    return status > 0 ? Advance() : status;
  }

  Policy& policy() { return policy_; }
  // Entered on a <definition> start tag: prints it, returns on the node after it.
  int ReadDefinition() { return definition_dumper_.Read(0); }

  // Reads the element children of the element the reader stands on, up to its end tag:
  // handle_child(local name) is called on each and returns the status to go on from.
  // Returns with the reader on the node after the element.
  template <typename F>
  int ReadChildren(F handle_child) {
    int status = Walk(handle_child);
    return status > 0 ? Advance() : status;
  }

 private:
  Policy policy_;
  DefinitionDumper<Extractor> definition_dumper_;
  std::unique_ptr<Module> module_;
};

// The main of an extractor: builds the options table (the positional input PATH, then the
// program's own options from add_options, then help), parses the command line, opens the
// model document named by PATH's input table or standard input, and runs
// read(text_reader, options), which returns the reading's final status. Returns the exit
// status.
inline int RunExtractor(
    int argc, char** argv, const char* usage_suffix,
    const std::function<void(po::options_description_easy_init&)>& add_options,
    const std::function<int(xmlTextReaderPtr&, const po::variables_map&)>& read) {
  LIBXML_TEST_VERSION
  xmlInitParser();
  OptionsTable table(usage_suffix);
  po::options_description_easy_init init = table.options().add_options();
  init("input", po::value<std::string>(), "Input file name");
  add_options(init);
  table.positional().add("input", 1);
  po::variables_map vm;
  bool parsed = table.Parse(argc, argv, &vm);
  if (!parsed || vm.count("help")) {
    xmlCleanupParser();
    table.ExitWithUsage(argv[0], parsed ? 0 : 1);
  }
  xmlTextReaderPtr text_reader = OpenInputReader(vm);
  if (!text_reader) {
    xmlCleanupParser();
    return 1;
  }
  int status = read(text_reader, vm);
  xmlFreeTextReader(text_reader);
  xmlCleanupParser();
  // A statement file cut short by a full disk must not pass for a whole one.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "failed to write the output" << std::endl;
    return 1;
  }
  return status < 0 ? 1 : 0;
}

}  // namespace phml

#endif
