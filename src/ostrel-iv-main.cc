// ostrel-iv: prints the initial values of a model's states as statement text.
#include <cstring>

#include "phml/extractor.h"

namespace {

class IvPolicy {
 public:
  // States and quantities without a type are read.
  phml::Selection Select(const char* type) const {
    return std::strcmp(type, "state") == 0 ? phml::Selection::kRead : phml::Selection::kSkip;
  }
  const char* element() const { return "initial-value"; }
  bool PrintsModuleId() const { return true; }

  template <typename R>
  int ReadElement(R* reader) {
    return reader->ReadChildren([reader](const char* name) {
      if (std::strcmp(name, "definition") == 0) return reader->ReadDefinition();
      return mathml::PrintFailure("unknown child element of <initial-value>: ", name);
    });
  }
};

typedef phml::Extractor<IvPolicy> Reader;

}  // namespace

int main(int argc, char** argv) {
  return phml::RunExtractor(
      argc, argv, " [PATH]", [](po::options_description_easy_init&) {},
      [](xmlTextReaderPtr& text_reader, const po::variables_map&) {
        Reader reader(text_reader, IvPolicy());
        return reader.Read();
      });
}
