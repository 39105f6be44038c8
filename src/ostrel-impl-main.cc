// ostrel-impl: prints the implementations of a model's physical quantities as statement
// text, selected by type: states (-x), variable parameters (-v), static parameters (-s);
// none of these options selects all three.
#include <cstring>

#include "phml/extractor.h"

namespace {

// The policy phml::Extractor is instantiated with: Select sorts quantities by type, and
// ReadElement handles the children of the element that element() names.
class ImplPolicy {
 public:
  // The order x, v, s matters: swapped bools would still compile and select the wrong types.
  ImplPolicy(bool x, bool v, bool s) : x_(x), v_(v), s_(s) {}

  // Matching is exact and case-sensitive, and type must not be null. With -x alone, "state" gives
  // kRead and "static-parameter" gives kSkip.
  phml::Selection Select(const char* type) const {
    if (std::strcmp(type, "state") == 0) return Choose(x_);
    if (std::strcmp(type, "variable-parameter") == 0) return Choose(v_);
    if (std::strcmp(type, "static-parameter") == 0) return Choose(s_);
    // These types have no option, so they are skipped whatever the flags; a name not listed in
    // this method comes out as kUnknown instead.
    for (const char* skipped : {"func-expression", "nominal", "morphology", "timeseries"}) {
      if (std::strcmp(type, skipped) == 0) return phml::Selection::kSkip;
    }
    return phml::Selection::kUnknown;
  }
  const char* element() const { return "implementation"; }
  bool PrintsModuleId() const { return true; }

  // <definition> children are printed; extra implementations and bridges are not.
  template <typename R>
  int ReadElement(R* reader) {
    // The lambda copies the reader pointer, so each child is read or skipped on the same reader.
    return reader->ReadChildren([reader](const char* name) {
      if (std::strcmp(name, "definition") == 0) return reader->ReadDefinition();
      if (std::strcmp(name, "extra-implementation") == 0 || std::strcmp(name, "bridge") == 0)
        return reader->Skip();
      return mathml::PrintFailure("unknown child element of <implementation>: ", name);
    });
  }

 private:
  static phml::Selection Choose(bool selected) {
    return selected ? phml::Selection::kRead : phml::Selection::kSkip;
  }

  bool x_, v_, s_;
};

typedef phml::Extractor<ImplPolicy> Reader;

}  // namespace

int main(int argc, char** argv) {
  return phml::RunExtractor(
      argc, argv, " [OPTIONS] [PATH]",
      [](po::options_description_easy_init& add) {
        add("state,x", "Include PQs of type state");
        add("variable-parameter,v", "Include PQs of type variable-parameter");
        add("static-parameter,s", "Include PQS of type static-parameter");
      },
      [](xmlTextReaderPtr& text_reader, const po::variables_map& vm) {
        bool x = vm.count("state") > 0, v = vm.count("variable-parameter") > 0,
             s = vm.count("static-parameter") > 0;
        // Without this default, a call with no option would leave every flag false and Select
        // could not return kRead. With -v alone, x and s stay false.
        if (!x && !v && !s) x = v = s = true;
        Reader reader(text_reader, ImplPolicy(x, v, s));
        return reader.Read();
      });
}
