// UUIDs for tests: small numbered ones, a short way to write them in documents and expected
// rows, and the forms in which SQLite prints them back.
#ifndef OSTREL_TESTS_SUPPORT_UUIDS_H_
#define OSTREL_TESTS_SUPPORT_UUIDS_H_

#include <string>
#include <vector>

namespace testing_support {

// The UUID text whose last twelve digits are n in hexadecimal:
// 00000000-0000-4000-8000-00000000000n.
std::string Uuid(unsigned n);
// The same UUID as 32 lower-case hexadecimal digits, as QueryRows prints a 16-byte BLOB.
std::string UuidHex(unsigned n);
// UUID text as SQLite's hex() prints the 16 bytes: upper-case digits without hyphens.
std::string HexOfUuid(const std::string& uuid);

// Text with every "@X" (X a letter) replaced by Uuid(X), so that small documents and their
// expected rows can name modules briefly: "@A" is 00000000-0000-4000-8000-000000000041.
std::string WithUuids(const std::string& text);
std::vector<std::string> WithUuids(const std::vector<std::string>& rows);

}  // namespace testing_support

#endif
