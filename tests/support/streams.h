// Layout streams for tests, written from a compact description and read back as text, one
// record a line, for exact comparison with what a program wrote.
#ifndef OSTREL_TESTS_SUPPORT_STREAMS_H_
#define OSTREL_TESTS_SUPPORT_STREAMS_H_

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The 16 bytes of UUID text; text that is not UUID text fails the test.
std::string UuidBytes(const std::string& text);

struct LayoutData {
  int id;
  std::string name;
  int size = 1;
  char type = 'x';  // s, t, v or x
  std::string unit = "";
  std::optional<double> capacity = std::nullopt;
};

struct LayoutSector {
  std::string uuid;  // UUID text
  std::optional<std::string> label = std::nullopt;
};

struct LayoutTrack {
  std::string uuid;  // UUID text
  std::vector<LayoutData> data;
  std::vector<LayoutSector> sectors;
  std::optional<std::string> name = std::nullopt;
  // The counts the Track states; by default the numbers of records given.
  std::optional<int> nod = std::nullopt;
  std::optional<int> nos = std::nullopt;
};

// The layout stream of tracks: per track its Track, Data and Sector records.
std::string LayoutStream(const std::vector<LayoutTrack>& tracks);

// A layout stream as text, one line a record:
//   T <uuid> nos=<n> nod=<n>[ name=<name>]
//   D <id> <name> size=<n> <S|T|V|X> unit=<unit>[ capacity=<%g>]
//   S <uuid>[ label=<label>]
// ending with "error: could not read <record>" when the record due does not read.
std::string DescribeLayout(const std::string& bytes);

}  // namespace testing_support

#endif
