// Names of parameterised test cases.
#include "support/case_name.h"

#include <cctype>

namespace testing_support {

// Builds a test name from an index and a squeezed text; the index keeps names distinct when texts
// reduce to the same words or to none.
std::string CaseName(std::size_t index, const std::string& text) {
  constexpr std::size_t kMaxText = 48;
  std::string words;
  for (char c : text) {
    if (words.size() >= kMaxText) break;
    // The cast matters: isalnum is undefined for negative values, which bytes above 127 can be as
    // char.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      words += c;
    } else if (!words.empty() && words.back() != '_') {
      words += '_';
    }
  }
  while (!words.empty() && words.back() == '_') words.pop_back();
  std::string name = std::to_string(index);
  return words.empty() ? name : name + "_" + words;
}

}  // namespace testing_support
