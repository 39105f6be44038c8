// Reading and writing UUID text.
#include "uuid_text.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <boost/uuid/string_generator.hpp>

namespace {

// Converts UUIDs between 16 raw bytes and hyphenated text. Reading checks the whole text before
// decoding any digit, so the decoder can use HexValue without testing for -1; the lenient reader
// tries that strict path first. Writing takes each byte as two digits, high half first.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Offsets in the text, not byte numbers: four bytes fill characters 0 to 7, so the first hyphen is
// at 8.
bool IsHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

bool IsUuidText(const char* s, std::size_t n) {
  if (n != kUuidTextSize) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsHyphenPosition(i) ? c != '-' : HexValue(c) < 0) return false;
  }
  return true;
}

bool ParseUuidText(const char* s, std::size_t n, boost::uuids::uuid* out) {
  if (!IsUuidText(s, n)) return false;
  boost::uuids::uuid u;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kUuidBytesSize; ++i) {
    // One step is enough because hyphens are never adjacent: after byte 3, at is 8 and moves to 9.
    if (IsHyphenPosition(at)) ++at;
    int high = HexValue(static_cast<unsigned char>(s[at]));
    int low = HexValue(static_cast<unsigned char>(s[at + 1]));
    u.data[i] = static_cast<std::uint8_t>(high << 4 | low);
    at += 2;
  }
  *out = u;
  return true;
}

bool ParseLenientUuidText(const char* s, std::size_t n, boost::uuids::uuid* out) {
  if (ParseUuidText(s, n, out)) return true;
  // The generator throws on text it cannot parse, before the assignment to *out takes place.
  try {
    *out = boost::uuids::string_generator()(s, s + n);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

boost::uuids::uuid UuidFromBytes(const void* bytes) {
  boost::uuids::uuid u;
  std::memcpy(u.data, bytes, kUuidBytesSize);
  return u;
}

namespace {
const char kHexDigits[] = "0123456789abcdef";
}  // namespace

std::string UuidText(const void* bytes) {
  const char* const kDigits = kHexDigits;
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  std::string text;
  text.reserve(kUuidTextSize);
  for (std::size_t i = 0; i < kUuidBytesSize; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[b[i] >> 4];
    text += kDigits[b[i] & 0xf];
  }
  return text;
}

std::string UuidText(const boost::uuids::uuid& u) { return UuidText(u.data); }

std::string IdText(const std::string& id) {
  if (id.size() == kUuidBytesSize) return UuidText(id.data());
  std::string text;
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes of 0x80 and above.
  for (unsigned char c : id) {
    text += kHexDigits[c >> 4];
    text += kHexDigits[c & 15];
  }
  return text;
}
