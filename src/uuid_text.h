// UUID text, the one form every tool writes and reads: 36 characters, 32 hexadecimal digits
// in byte order with a hyphen after the 4th, 6th, 8th and 10th byte. Written in lower case;
// read in either case, nothing else accepted (no braces, no missing hyphens), except by the
// readers of the model database's UUID columns, which also take the lenient forms below.
#ifndef OSTREL_UUID_TEXT_H_
#define OSTREL_UUID_TEXT_H_

#include <cstddef>
#include <string>

#include <boost/uuid/uuid.hpp>

// Length of UUID text.
constexpr std::size_t kUuidTextSize = 36;
// Length of the raw form: the 16 bytes of a UUID, as stored in blobs and pack streams.
constexpr std::size_t kUuidBytesSize = 16;

// True when the n characters at s are exactly UUID text (digits of either case).
bool IsUuidText(const char* s, std::size_t n);
inline bool IsUuidText(const std::string& s) { return IsUuidText(s.data(), s.size()); }

// Parses exactly n characters of UUID text at s into *out. False when they are not UUID
// text; *out is then unchanged.
bool ParseUuidText(const char* s, std::size_t n, boost::uuids::uuid* out);
inline bool ParseUuidText(const std::string& s, boost::uuids::uuid* out) {
  return ParseUuidText(s.data(), s.size(), out);
}

// Parses n characters at s as UUID text in either the strict form or a lenient one: 32 digits
// with hyphens in all four places or in none, optionally in braces, in either case. False
// when they are neither; *out is then unchanged.
bool ParseLenientUuidText(const char* s, std::size_t n, boost::uuids::uuid* out);
inline bool ParseLenientUuidText(const std::string& s, boost::uuids::uuid* out) {
  return ParseLenientUuidText(s.data(), s.size(), out);
}

// The 16 bytes at bytes (kUuidBytesSize of them) as a UUID.
boost::uuids::uuid UuidFromBytes(const void* bytes);

// UUID text in lower case.
std::string UuidText(const boost::uuids::uuid& u);
// The 16 bytes at bytes as UUID text in lower case.
std::string UuidText(const void* bytes);

// An id of raw bytes as text: UUID text when it has 16 bytes, otherwise every byte as two
// lower-case hexadecimal digits (an id no valid stream holds, still printed readably).
std::string IdText(const std::string& id);

#endif
