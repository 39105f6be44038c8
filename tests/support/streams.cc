// Writing and describing the pack streams of tests.
#include "support/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "bc/pack.h"
#include "filter.pb.h"
#include "lo.pb.h"
#include "uuid_text.h"

namespace testing_support {

namespace {

// UUID text for 16 bytes, anything else quoted as it stands.
std::string IdText(const std::string& bytes) {
  // Only the length decides: an id written as 36 characters of UUID text is shown quoted, which
  // tells it apart from the same id written as 16 bytes.
  if (bytes.size() == kUuidBytesSize) return UuidText(bytes.data());
  return "\"" + bytes + "\"";
}

std::string Number(double d) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 2.5 gives "2.5" and 1000000 gives
  // "1e+06".
  std::snprintf(buffer, sizeof buffer, "%g", d);
  return buffer;
}

lo::Data::Type DataType(char letter) {
  switch (letter) {
    case 's': return lo::Data::S;
    case 't': return lo::Data::T;
    case 'v': return lo::Data::V;
    // Any other letter, not just 'x', gives X.
    default: return lo::Data::X;
  }
}

}  // namespace

std::string UuidBytes(const std::string& text) {
  boost::uuids::uuid u;
  // A failed expectation does not stop the test, so the caller still gets a string of 16 bytes.
  EXPECT_TRUE(ParseUuidText(text, &u)) << "not UUID text: " << text;
  return std::string(reinterpret_cast<const char*>(u.data), kUuidBytesSize);
}

// Records go out in the order DescribeLayout reads them: a Track, then its Data, then its Sectors.
// Nothing but the counts in the Track tells a reader where one kind ends and the next begins.
std::string LayoutStream(const std::vector<LayoutTrack>& tracks) {
  std::ostringstream os;
  for (const LayoutTrack& t : tracks) {
    lo::Track track;
    track.set_id(UuidBytes(t.uuid));
    // A count given by the test wins over the real number of records, which makes inconsistent
    // streams possible: with nod 2 and one Data given, a reader looks for the second Data where
    // the Sectors start.
    track.set_nos(t.nos ? *t.nos : static_cast<int>(t.sectors.size()));
    track.set_nod(t.nod ? *t.nod : static_cast<int>(t.data.size()));
    if (t.name) track.set_name(*t.name);
    EXPECT_TRUE(PackToOstream(track, &os));
    for (const LayoutData& d : t.data) {
      lo::Data data;
      data.set_id(d.id);
      data.set_name(d.name);
      data.set_size(d.size);
      data.set_type(DataType(d.type));
      data.set_unit(d.unit);
      if (d.capacity) data.set_capacity(*d.capacity);
      EXPECT_TRUE(PackToOstream(data, &os));
    }
    for (const LayoutSector& s : t.sectors) {
      lo::Sector sector;
      sector.set_id(UuidBytes(s.uuid));
      if (s.label) sector.set_label(*s.label);
      EXPECT_TRUE(PackToOstream(sector, &os));
    }
  }
  return os.str();
}

std::string DescribeLayout(const std::string& bytes) {
  std::istringstream is(bytes);
  std::string text;
  // Looking ahead separates a stream that ends after a whole track, which is a normal end, from
  // one that breaks off inside a track, which gives an error line.
  while (is.peek() != std::istringstream::traits_type::eof()) {
    lo::Track track;
    // The text so far is kept in front of the error, so the expected text also fixes how many
    // records were read before it.
    if (!UnpackFromIstream(track, &is)) return text + "error: could not read Track\n";
    text += "T " + IdText(track.id()) + " nos=" + std::to_string(track.nos()) +
            " nod=" + std::to_string(track.nod());
    // Presence is tested, not content: a name set to an empty string prints " name=", an absent
    // one prints nothing.
    if (track.has_name()) text += " name=" + track.name();
    text += '\n';
    // The loops trust the counts in the Track just read; a count of zero or less reads no records
    // of that kind.
    for (int i = 0; i < track.nod(); ++i) {
      lo::Data data;
      if (!UnpackFromIstream(data, &is)) return text + "error: could not read Data\n";
      text += "D " + std::to_string(data.id()) + " " + data.name() +
              " size=" + std::to_string(data.size()) + " " +
              lo::Data::Type_Name(data.type()) + " unit=" + data.unit();
      if (data.has_capacity()) text += " capacity=" + Number(data.capacity());
      text += '\n';
    }
    for (int i = 0; i < track.nos(); ++i) {
      lo::Sector sector;
      if (!UnpackFromIstream(sector, &is)) return text + "error: could not read Sector\n";
      text += "S " + IdText(sector.id());
      if (sector.has_label()) text += " label=" + sector.label();
      text += '\n';
    }
  }
  return text;
}

std::string FilterStream(int size, const std::vector<FilterColumn>& columns) {
  std::ostringstream os;
  filter::Header header;
  // The size is written as given and is not derived from the columns, so the two may disagree.
  header.set_size(size);
  EXPECT_TRUE(PackToOstream(header, &os));
  for (const FilterColumn& c : columns) {
    filter::Column column;
    column.set_position(c.position);
    column.set_size(c.size);
    column.set_uuid(c.uuid_as_text ? c.uuid : UuidBytes(c.uuid));
    column.set_id(c.id);
    column.set_name(c.name);
    column.set_unit(c.unit);
    if (c.label) column.set_label(*c.label);
    if (c.track_name) column.set_track_name(*c.track_name);
    EXPECT_TRUE(PackToOstream(column, &os));
  }
  return os.str();
}

std::string DescribeFilter(const std::string& bytes) {
  std::istringstream is(bytes);
  filter::Header header;
  // The Header is due exactly once, so it is read without a look for the end; the columns after it
  // may be none.
  if (!UnpackFromIstream(header, &is)) return "error: could not read Header\n";
  std::string text = "H " + std::to_string(header.size()) + "\n";
  while (is.peek() != std::istringstream::traits_type::eof()) {
    filter::Column column;
    if (!UnpackFromIstream(column, &is)) return text + "error: could not read Column\n";
    // A column at position 3 of size 2 starts its line with "C 3+2".
    text += "C " + std::to_string(column.position()) + "+" + std::to_string(column.size()) +
            " " + IdText(column.uuid()) + " " + std::to_string(column.id()) + " " +
            column.name() + " unit=" + column.unit();
    if (column.has_label()) text += " label=" + column.label();
    if (column.has_track_name()) text += " track=" + column.track_name();
    text += '\n';
  }
  return text;
}

}  // namespace testing_support
