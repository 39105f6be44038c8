// Readable names for the cases of parameterised tests, so that a case reads the same in
// every build (GoogleTest names a case it cannot print by the bytes of its memory).
#ifndef OSTREL_TESTS_SUPPORT_CASE_NAME_H_
#define OSTREL_TESTS_SUPPORT_CASE_NAME_H_

#include <cstddef>
#include <string>

namespace testing_support {

// The name of the index-th case: the index, then the letters and digits of text with each run
// of other characters made one '_', at most 48 of them: "3_apply_plus_ci_a_ci".
std::string CaseName(std::size_t index, const std::string& text);

}  // namespace testing_support

#endif
