// UUID text as module ids appear in file names, command lines and XPath expressions.
#ifndef OSTREL_IMPORTS_UUID_TEXT_H_
#define OSTREL_IMPORTS_UUID_TEXT_H_

#include <cstddef>
#include <string>

namespace imports {

// Length of UUID text: 8-4-4-4-12 hexadecimal digits joined by dashes.
constexpr std::size_t kUuidSize = 36;

// True when the n characters at s are exactly UUID text (digits of either case).
bool IsUuidText(const char* s, std::size_t n);
inline bool IsUuidText(const std::string& s) { return IsUuidText(s.data(), s.size()); }

}  // namespace imports

#endif
