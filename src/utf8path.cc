// Path and UTF-8 text conversions, with the failure messages every program shares.
#include "utf8path.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "fail.h"

namespace {

// The failure line: the message, the offending text and where the check failed.
std::string ConversionFailure(const char* message, const std::string& text, int line) {
  // The line number comes in as an argument because __LINE__ written here would name this helper
  // and not the check that failed.
  return std::string(message) + text + ": src/utf8path.cc:" + std::to_string(line);
}

std::string QuotedPath(const boost::filesystem::path& path) {
  std::ostringstream os;
  os << path;  // in double quotes, with & before an embedded quote or &
  return os.str();
}

}  // namespace

bool IsValidUtf8(const char* s, std::size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned int cp;
    // C0 and C1 could only begin overlong two-byte forms, and a lead byte above F4 would pass
    // U+10FFFF, so both fall through to the refusal along with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its continuation bytes are read;
    // n - i cannot wrap because i < n.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0 in three bytes, ED A0 80
    // to the surrogate D800, and F4 90 80 80 to 0x110000.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

namespace {

// The checked conversions: an empty text, or the failure line.
std::string PathToUtf8(const boost::filesystem::path& path, std::string* utf8) {
  const std::string& s = path.native();
  // Needs its own test, since IsValidUtf8 accepts zero bytes.
  if (s.empty()) {
    return ConversionFailure("failed to convert path into a file name encoded in UTF-8: ",
                             QuotedPath(path), __LINE__);
  }
  if (!IsValidUtf8(s.data(), s.size())) {
    return ConversionFailure("failed to convert path into file name encoded in UTF-8: ",
                             QuotedPath(path), __LINE__);
  }
  *utf8 = s;
  return std::string();
}

std::string Utf8ToPath(const char* utf8, boost::filesystem::path* path) {
  std::size_t n = std::strlen(utf8);
  if (!IsValidUtf8(utf8, n)) {
    return ConversionFailure("failed to convert file name encoded in UTF-8: ", utf8, __LINE__);
  }
  *path = boost::filesystem::path(std::string(utf8, n));
  return std::string();
}

// An empty string stands for success, which works because every failure line begins with a fixed
// message.
bool Reported(const std::string& failure) {
  if (failure.empty()) return true;
  std::cerr << failure << std::endl;
  return false;
}

}  // namespace

char* GetUtf8FromPath(const boost::filesystem::path& path) {
  std::string s;
  std::string failure = PathToUtf8(path, &s);
  // The copy below relies on Fail not returning, as s is still empty after a failure.
  if (!failure.empty()) Fail(failure);
  char* utf8 = new char[s.size() + 1];
  std::memcpy(utf8, s.data(), s.size());
  utf8[s.size()] = '\0';
  return utf8;
}

boost::filesystem::path GetPathFromUtf8(const char* utf8) {
  boost::filesystem::path path;
  std::string failure = Utf8ToPath(utf8, &path);
  if (!failure.empty()) Fail(failure);
  return path;
}

bool ConvertPathToUtf8(const boost::filesystem::path& path, std::string* utf8) {
  return Reported(PathToUtf8(path, utf8));
}

bool ConvertUtf8ToPath(const char* utf8, boost::filesystem::path* path) {
  return Reported(Utf8ToPath(utf8, path));
}
