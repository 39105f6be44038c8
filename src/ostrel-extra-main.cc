// ostrel-extra: prints the extra implementations of a model's physical quantities as
// statement text, those of order after (-a), before (-b), or both when neither is given.
#include <cstring>
#include <string>

#include "phml/extractor.h"

namespace {

// Zero stands for an order attribute that is absent, empty or not selected.
enum Order { kUnspecifiedOrder = 0, kAfter = 1, kBefore = 2 };

// Policy that phml::Extractor is instantiated with. ReadExtraImplementation records the order it
// accepted in order_, and PrintsModuleId answers from that state, so its result depends on the
// element entered last.
class ExtraPolicy {
 public:
  ExtraPolicy(bool a, bool b) : a_(a), b_(b) {}

  phml::Selection Select(const char*) const { return phml::Selection::kRead; }
  const char* element() const { return "implementation"; }
  bool PrintsModuleId() const { return order_ == kAfter || order_ == kBefore; }

  // Only extra-implementation children are descended into. A definition directly under the
  // implementation is skipped like a bridge, and any other name is an error.
  template <typename R>
  int ReadElement(R* reader) {
    return reader->ReadChildren([this, reader](const char* name) {
      if (std::strcmp(name, "extra-implementation") == 0) return ReadExtraImplementation(reader);
      if (std::strcmp(name, "definition") == 0 || std::strcmp(name, "bridge") == 0)
        return reader->Skip();
      return mathml::PrintFailure("unknown child element of <implementation>: ", name);
    });
  }

  // Entered on an <extra-implementation> start tag. One whose order is not selected, or
  // of type "multiple-input-assignment", is skipped with its content.
  template <typename R>
  int ReadExtraImplementation(R* reader) {
    // Cleared for each element, since an order left from the one before would hide a missing
    // attribute from the check below.
    order_ = kUnspecifiedOrder;
    bool skip = false;
    int status = reader->VisitAttributes([this, &skip](const std::string& name,
                                                       const std::string& value) {
      if (name == "type") {
        skip = value == "multiple-input-assignment";
      } else if (name == "order") {
        if (value == "before") {
          if (b_) order_ = kBefore;
          skip = !b_;
        } else if (value == "after") {
          // With only -b given, order "after" leaves order_ unspecified and sets skip; with -a it
          // sets kAfter and reading goes on.
          if (a_) order_ = kAfter;
          // An empty order value matches no branch, so it ends in the same message as a missing
          // attribute.
          skip = !a_;
        } else if (!value.empty()) {
          return mathml::PrintFailure("unknown value of order: ", value.c_str());
        }
      } else {
        return mathml::PrintFailure("unknown attribute of <extra-implementation>: ", name.c_str());
      }
      return skip ? 0 : R::kPassOver;
    });
    if (status < 0) return status;
    // Must come before the check for a missing order: an element that is not selected also has
    // order_ unspecified, and would be reported as an error instead of being passed by.
    if (skip) return reader->Skip();
    if (order_ == kUnspecifiedOrder)
      return mathml::PrintFailure("missing order of <extra-implementation>");
    return reader->ReadChildren([reader](const char* name) {
      if (std::strcmp(name, "definition") == 0) return reader->ReadDefinition();
      return mathml::PrintFailure("unknown child element of <extra-implementation>: ", name);
    });
  }

 private:
  // Whether order after (a_) and order before (b_) are selected.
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
        // Without either option both orders are selected, so the policy never starts with both
        // flags false.
        if (!a && !b) a = b = true;
        Reader reader(text_reader, ExtraPolicy(a, b));
        return reader.Read();
      });
}
