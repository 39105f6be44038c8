// Writing and describing the pack streams of tests.
#include "support/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "bc/pack.h"
#include "lo.pb.h"
#include "uuid_text.h"

namespace testing_support {

namespace {

// UUID text for 16 bytes, anything else quoted as it stands.
std::string IdText(const std::string& bytes) {
  if (bytes.size() == kUuidBytesSize) return UuidText(bytes.data());
  return "\"" + bytes + "\"";
}

std::string Number(double d) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", d);
  return buffer;
}

lo::Data::Type DataType(char letter) {
  switch (letter) {
    case 's': return lo::Data::S;
    case 't': return lo::Data::T;
    case 'v': return lo::Data::V;
    default: return lo::Data::X;
  }
}

}  // namespace

std::string UuidBytes(const std::string& text) {
  boost::uuids::uuid u;
  EXPECT_TRUE(ParseUuidText(text, &u)) << "not UUID text: " << text;
  return std::string(reinterpret_cast<const char*>(u.data), kUuidBytesSize);
}

std::string LayoutStream(const std::vector<LayoutTrack>& tracks) {
  std::ostringstream os;
  for (const LayoutTrack& t : tracks) {
    lo::Track track;
    track.set_id(UuidBytes(t.uuid));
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
  while (is.peek() != std::istringstream::traits_type::eof()) {
    lo::Track track;
    if (!UnpackFromIstream(track, &is)) return text + "error: could not read Track\n";
    text += "T " + IdText(track.id()) + " nos=" + std::to_string(track.nos()) +
            " nod=" + std::to_string(track.nod());
    if (track.has_name()) text += " name=" + track.name();
    text += '\n';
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

}  // namespace testing_support
