// Layout and filter streams for tests, written from a compact description and read back as
// text, one record a line, for exact comparison with what a program wrote.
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

struct FilterColumn {
  int position;
  int size;
  std::string uuid;  // UUID text: its 16 bytes are written, or the text when uuid_as_text
  int id;
  std::string name;
  std::string unit = "";
  std::optional<std::string> label = std::nullopt;
  std::optional<std::string> track_name = std::nullopt;
  bool uuid_as_text = false;
};

// The filter stream of a Header of the given size and the columns.
std::string FilterStream(int size, const std::vector<FilterColumn>& columns);

// A filter stream as text, one line a record:
//   H <size>
//   C <position>+<size> <uuid> <id> <name> unit=<unit>[ label=<label>][ track=<name>]
// a uuid of 16 bytes as UUID text, any other quoted; ending with "error: could not read
// <record>" when the record due does not read.
std::string DescribeFilter(const std::string& bytes);

}  // namespace testing_support

#endif
