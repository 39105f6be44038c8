// UUIDs for tests.
#include "support/uuids.h"

#include <cctype>
#include <cstdio>

namespace testing_support {

// Makes predictable UUIDs from small numbers and converts between their written forms. WithUuids
// expands short marks in text through Uuid, using the letter's character code as the number.
std::string Uuid(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012x", n);
  return text;
}

std::string UuidHex(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000000040008000%012x", n);
  return text;
}

std::string HexOfUuid(const std::string& uuid) {
  std::string hex;
  for (char c : uuid)
    if (c != '-') hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

std::string WithUuids(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // "@Ab" becomes Uuid(0x41) followed by "b", since one letter is taken; an '@' at the end or
    // before a digit stays as it is.
    if (text[i] == '@' && i + 1 < text.size() &&
        std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      result += Uuid(static_cast<unsigned char>(text[++i]));
    } else {
      result += text[i];
    }
  }
  return result;
}

std::vector<std::string> WithUuids(const std::vector<std::string>& rows) {
  std::vector<std::string> result;
  for (const std::string& row : rows) result.push_back(WithUuids(row));
  return result;
}

}  // namespace testing_support
