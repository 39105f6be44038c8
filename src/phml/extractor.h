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

inline bool IsNamed(xmlTextReaderPtr text_reader, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(CurrentLocalName(text_reader)), name) == 0;
}

inline const char* AttributeValue(xmlTextReaderPtr text_reader) {
  const xmlChar* value = xmlTextReaderConstValue(text_reader);
  return value ? reinterpret_cast<const char*>(value) : "";
}

template <typename Policy>
class Extractor {
 public:
  // The reader handle is not owned. The definitions become statement text, one per line, so
  // a line feed in a token is refused.
  Extractor(xmlTextReaderPtr& text_reader, Policy policy)
      : text_reader_(text_reader),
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
    while ((status = xmlTextReaderRead(text_reader_)) > 0) {
      if (xmlTextReaderNodeType(text_reader_) == XML_READER_TYPE_ELEMENT &&
          IsNamed(text_reader_, "module-set"))
        break;
    }
    if (status <= 0) return status;
    if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return 0;
    status = xmlTextReaderRead(text_reader_);
    while (status > 0) {
      int type = xmlTextReaderNodeType(text_reader_);
      if (type == XML_READER_TYPE_ELEMENT) {
        if (!IsNamed(text_reader_, "module"))
          return mathml::PrintFailure("unknown child of <module-set>: ",
                                      CurrentLocalName(text_reader_));
        status = ReadModule();
        continue;
      }
      if (type == XML_READER_TYPE_END_ELEMENT && IsNamed(text_reader_, "module-set")) return 0;
      status = xmlTextReaderRead(text_reader_);
    }
    return status;
  }

  // Entered on a <module> start tag; a module of another type than "functional-unit" is
  // skipped with its content.
  int ReadModule() {
    module_.reset(new Module);
    while (xmlTextReaderMoveToNextAttribute(text_reader_) == 1) {
      if (xmlTextReaderIsNamespaceDecl(text_reader_) == 1) continue;
      if (IsNamed(text_reader_, "module-id")) {
        module_->set_module_id(AttributeValue(text_reader_));
      } else if (IsNamed(text_reader_, "type") &&
                 std::strcmp(AttributeValue(text_reader_), "functional-unit") != 0) {
        module_.reset();
        return Skip();
      }
    }
    xmlTextReaderMoveToElement(text_reader_);
    if (!module_->module_id()) return mathml::PrintFailure("missing module-id of <module>");
    if (xmlTextReaderIsEmptyElement(text_reader_) == 1) {
      module_.reset();
      return xmlTextReaderRead(text_reader_);
    }
    int status = xmlTextReaderRead(text_reader_);
    while (status > 0) {
      int type = xmlTextReaderNodeType(text_reader_);
      if (type == XML_READER_TYPE_ELEMENT && IsNamed(text_reader_, "physical-quantity")) {
        status = ReadPhysicalQuantity();
        continue;
      }
      if (type == XML_READER_TYPE_END_ELEMENT && IsNamed(text_reader_, "module")) {
        module_.reset();
        return xmlTextReaderRead(text_reader_);
      }
      status = xmlTextReaderRead(text_reader_);
    }
    return status;
  }

  // Entered on a <physical-quantity> start tag; returns with the reader on the node after
  // the quantity.
  int ReadPhysicalQuantity() {
    bool has_id = false;
    while (xmlTextReaderMoveToNextAttribute(text_reader_) == 1) {
      if (xmlTextReaderIsNamespaceDecl(text_reader_) == 1) continue;
      if (IsNamed(text_reader_, "physical-quantity-id")) {
        const char* value = AttributeValue(text_reader_);
        if (std::atoi(value) <= 0)
          return mathml::PrintFailure("invalid physical-quantity-id of <physical-quantity>: ",
                                      xmlTextReaderConstValue(text_reader_));
        has_id = true;
      } else if (IsNamed(text_reader_, "type")) {
        Selection selection = policy_.Select(AttributeValue(text_reader_));
        if (selection == Selection::kSkip) return Skip();
        if (selection == Selection::kUnknown)
          return mathml::PrintFailure("unknown type fo <physical-quantity>: ",
                                      xmlTextReaderConstValue(text_reader_));
      }
    }
    xmlTextReaderMoveToElement(text_reader_);
    if (!has_id)
      return mathml::PrintFailure("missing physical-quantity-id of <physical-quantity>");
    if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return xmlTextReaderRead(text_reader_);
    int status = xmlTextReaderRead(text_reader_);
    while (status > 0) {
      int type = xmlTextReaderNodeType(text_reader_);
      if (type == XML_READER_TYPE_ELEMENT && IsNamed(text_reader_, policy_.element())) {
        status = policy_.ReadElement(this);
        continue;
      }
      if (type == XML_READER_TYPE_END_ELEMENT && IsNamed(text_reader_, "physical-quantity"))
        return xmlTextReaderRead(text_reader_);
      status = xmlTextReaderRead(text_reader_);
    }
    return status;
  }

  // For the policies.
  xmlTextReaderPtr text_reader() const { return text_reader_; }
  Policy& policy() { return policy_; }
  // Entered on a <definition> start tag: prints it, returns on the node after it.
  int ReadDefinition() { return definition_dumper_.Read(0); }
  // Skips the element the reader stands on (or whose attribute it stands on) with its
  // content, to the node after it.
  int Skip() {
    xmlTextReaderMoveToElement(text_reader_);
    return xmlTextReaderNext(text_reader_);
  }

  // Reads the children of the element the reader stands on, up to its end tag: child
  // calls handle_child on each element child and returns the status to go on from.
  // Returns with the reader on the node after the element.
  template <typename F>
  int ReadChildren(const char* name, F handle_child) {
    if (xmlTextReaderIsEmptyElement(text_reader_) == 1) return xmlTextReaderRead(text_reader_);
    int status = xmlTextReaderRead(text_reader_);
    while (status > 0) {
      int type = xmlTextReaderNodeType(text_reader_);
      if (type == XML_READER_TYPE_ELEMENT) {
        status = handle_child(CurrentLocalName(text_reader_));
        continue;
      }
      if (type == XML_READER_TYPE_END_ELEMENT && IsNamed(text_reader_, name))
        return xmlTextReaderRead(text_reader_);
      status = xmlTextReaderRead(text_reader_);
    }
    return status;
  }

 private:
  xmlTextReaderPtr& text_reader_;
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
