// ostrel-extra: prints the extra implementations of a model's physical quantities as
// statement text, those of order after (-a), before (-b), or both when neither is given.
#include <cstring>

#include "phml/extractor.h"

namespace {

enum Order { kUnspecifiedOrder = 0, kAfter = 1, kBefore = 2 };

class ExtraPolicy {
 public:
  ExtraPolicy(bool a, bool b) : a_(a), b_(b) {}

  phml::Selection Select(const char*) const { return phml::Selection::kRead; }
  const char* element() const { return "implementation"; }
  bool PrintsModuleId() const { return order_ == kAfter || order_ == kBefore; }

  template <typename R>
  int ReadElement(R* reader) {
    return reader->ReadChildren("implementation", [this, reader](const xmlChar* name) {
      const char* n = reinterpret_cast<const char*>(name);
      if (std::strcmp(n, "extra-implementation") == 0) return ReadExtraImplementation(reader);
      if (std::strcmp(n, "definition") == 0 || std::strcmp(n, "bridge") == 0)
        return reader->Skip();
      return mathml::PrintFailure("unknown child element of <implementation>: ", name);
    });
  }

  // Entered on an <extra-implementation> start tag. One whose order is not selected, or
  // of type "multiple-input-assignment", is skipped with its content.
  template <typename R>
  int ReadExtraImplementation(R* reader) {
    xmlTextReaderPtr text_reader = reader->text_reader();
    order_ = kUnspecifiedOrder;
    while (xmlTextReaderMoveToNextAttribute(text_reader) == 1) {
      if (xmlTextReaderIsNamespaceDecl(text_reader) == 1) continue;
      const char* value = phml::AttributeValue(text_reader);
      if (phml::IsNamed(text_reader, "type")) {
        if (std::strcmp(value, "multiple-input-assignment") == 0) return reader->Skip();
      } else if (phml::IsNamed(text_reader, "order")) {
        if (std::strcmp(value, "before") == 0) {
          if (!b_) return reader->Skip();
          order_ = kBefore;
        } else if (std::strcmp(value, "after") == 0) {
          if (!a_) return reader->Skip();
          order_ = kAfter;
        } else if (*value != '\0') {
          return mathml::PrintFailure("unknown value of order: ",
                                      xmlTextReaderConstValue(text_reader));
        }
      } else {
        return mathml::PrintFailure("unknown attribute of <extra-implementation>: ",
                                    phml::CurrentLocalName(text_reader));
      }
    }
    xmlTextReaderMoveToElement(text_reader);
    if (order_ == kUnspecifiedOrder)
      return mathml::PrintFailure("missing order of <extra-implementation>");
    return reader->ReadChildren("extra-implementation", [reader](const xmlChar* name) {
      if (std::strcmp(reinterpret_cast<const char*>(name), "definition") == 0)
        return reader->ReadDefinition();
      return mathml::PrintFailure("unknown child element of <extra-implementation>: ", name);
    });
  }

 private:
  bool a_, b_;
  Order order_ = kUnspecifiedOrder;
};

typedef phml::Extractor<ExtraPolicy> Reader;

}  // namespace

int main(int argc, char** argv) {
  return phml::RunExtractor(
      argc, argv, " [PATH]",
      [](po::options_description_easy_init& add) {
        add("after,a", "Include extra-implementations of order after");
        add("before,b", "Include extra-implementations of order before");
      },
      [](xmlTextReaderPtr& text_reader, const po::variables_map& vm) {
        bool a = vm.count("after") > 0, b = vm.count("before") > 0;
        if (!a && !b) a = b = true;
        Reader reader(text_reader, ExtraPolicy(a, b));
        return reader.Read();
      });
}
