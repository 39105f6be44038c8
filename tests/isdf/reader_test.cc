// The ISDF reader on whole files built with the writing helpers, on damaged headers and
// blocks, and on streams that cannot seek or fail; the header's default form and the
// writing helpers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ctime>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "isdf/reader.h"
#include "isdf/writer.h"
#include "support/isdf_file.h"

using testing_support::Doubles;
using testing_support::IsdfFile;

namespace {

// Collects what the reader hands over.
struct Collector {
  std::vector<std::string> descriptions, units;
  std::vector<std::vector<double>> steps;
  int stop_after = -1;  // GetStep returns 0 once this many steps have arrived

  void GetDescription(uint32_t i, uint32_t n, const char* text) {
    EXPECT_EQ(i, descriptions.size());
    descriptions.emplace_back(text, n);
  }
  void GetUnit(uint32_t i, uint32_t n, const char* text) {
    EXPECT_EQ(i, units.size());
    units.emplace_back(text, n);
  }
  int GetStep(size_t n, const char* bytes) {
    std::vector<double> step(n / sizeof(double));
    std::memcpy(step.data(), bytes, n);
    steps.push_back(step);
    return stop_after < 0 || static_cast<int>(steps.size()) < stop_after;
  }
};

// Reads a whole file: header, comment skipped, descriptions, units, steps. Returns the
// messages on standard error; ok tells whether every step succeeded.
std::string ReadAll(std::istream* is, Collector* c, bool* ok) {
  isdf::Reader reader;
  testing::internal::CaptureStderr();
  *ok = reader.ReadHeader(is) && reader.SkipComment(is) && reader.ReadDescriptions(c, is) &&
        reader.ReadUnits(c, is) && reader.ReadSteps(c, is);
  return testing::internal::GetCapturedStderr();
}

std::string ReadAll(const std::string& bytes, Collector* c, bool* ok) {
  std::istringstream is(bytes);
  return ReadAll(&is, c, ok);
}

// Header, then every block skipped, then the steps: what the step counter does.
std::string SkipAll(std::istream* is, Collector* c, bool* ok) {
  isdf::Reader reader;
  testing::internal::CaptureStderr();
  *ok = reader.ReadHeader(is) && reader.SkipComment(is) && reader.SkipDescriptions(is) &&
        reader.SkipUnits(is) && reader.ReadSteps(c, is);
  return testing::internal::GetCapturedStderr();
}

// A stream buffer over a string that cannot seek or tell, as a pipe; with fail_at, reading
// at that offset fails as a device error does.
class PipeBuffer : public std::streambuf {
 public:
  explicit PipeBuffer(const std::string& data, size_t fail_at = std::string::npos)
      : data_(data.substr(0, fail_at)), fail_(fail_at != std::string::npos) {
    char* p = &data_[0];
    setg(p, p, p + data_.size());
  }

 protected:
  int_type underflow() override {
    if (fail_) throw std::runtime_error("device error");
    return traits_type::eof();
  }

 private:
  std::string data_;
  bool fail_;
};

TEST(IsdfHeader, DefaultIsVersionOneWithUtcTimestamp) {
  isdf::ISDFHeader header;
  const char* raw = reinterpret_cast<const char*>(&header);
  EXPECT_EQ(std::string(raw, 8), std::string("ISDF\x01\x01\x00\x00", 8));
  std::string stamp(header.timestamp, 20);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[19], 'Z');
  EXPECT_EQ(std::string(raw + 28, 16), std::string(16, '\0'));
}

TEST(IsdfHeader, TimestampIsUtcOrTheEpochText) {
  struct Case {
    std::time_t time;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400 + 86399, "2000-02-29T23:59:59Z"},
      {-1, "1970-01-01T00:00:00Z"},  // the time is not known
      // A year beyond what the breakdown can hold.
      {std::numeric_limits<std::time_t>::max(), "1970-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    char stamp[20];
    isdf::SetTimestamp(c.time, stamp);
    EXPECT_EQ(std::string(stamp, 20), c.text) << c.time;
  }
}

TEST(IsdfWriter, HeaderAndBlocks) {
  std::string descs, units;
  ASSERT_TRUE(isdf::AppendEntry("time", &descs));
  ASSERT_TRUE(isdf::AppendEntry(std::string("a\0b", 3), &descs));
  ASSERT_TRUE(isdf::AppendEntry("", &units));
  ASSERT_TRUE(isdf::AppendEntry("mV", &units));
  EXPECT_EQ(descs, std::string("\x04\0\0\0time\x03\0\0\0a\0b", 15));
  isdf::ISDFHeader header;
  header.num_bytes_comment = 9;
  isdf::SetBlocks(2, descs, units, &header);
  std::ostringstream os;
  ASSERT_TRUE(isdf::WriteHeader(header, &os) && isdf::WriteBlock(descs, &os) &&
              isdf::WriteBlock(units, &os));
  std::string file = os.str();
  ASSERT_EQ(file.size(), 44u + 15 + 10);
  EXPECT_EQ(file.substr(28, 16), std::string("\x02\0\0\0\0\0\0\0\x0f\0\0\0\x0a\0\0\0", 16));
  EXPECT_EQ(file.substr(44), descs + units);

  std::ostringstream failed;
  failed.setstate(std::ios::badbit);
  EXPECT_FALSE(isdf::WriteHeader(header, &failed));
  EXPECT_FALSE(isdf::WriteBlock(descs, &failed));
}

TEST(IsdfReader, WholeFile) {
  Collector c;
  bool ok;
  IsdfFile file{{"time", ""}, {"sec", "mV"}, {{0, 1.5}, {1, 2.5}}, "note"};
  EXPECT_EQ(ReadAll(file.Bytes(), &c, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.descriptions, (std::vector<std::string>{"time", ""}));
  EXPECT_EQ(c.units, (std::vector<std::string>{"sec", "mV"}));
  ASSERT_EQ(c.steps.size(), 2u);
  EXPECT_EQ(c.steps[1], (std::vector<double>{1, 2.5}));
}

TEST(IsdfReader, WithoutUnitsOrSteps) {
  Collector c;
  bool ok;
  EXPECT_EQ(ReadAll(IsdfFile{{"a"}}.Bytes(), &c, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(c.units.empty());
  EXPECT_TRUE(c.steps.empty());
}

TEST(IsdfReader, UncheckedHeaderFields) {
  // Neither the byte-order flag nor the timestamp is examined.
  Collector c;
  bool ok;
  IsdfFile file{{"a"}, {}, {{4}}};
  file.timestamp = std::string("not a time\0\xff", 12);
  EXPECT_EQ(ReadAll(file.Bytes([](isdf::ISDFHeader* h) { h->little_endian = 0; }), &c, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.steps.size(), 1u);
}

TEST(IsdfReader, GetDataOffsetAndSkips) {
  std::string file = IsdfFile{{"ab"}, {"u"}, {{7}}, "xyz"}.Bytes();
  std::istringstream is(file);
  isdf::Reader reader;
  ASSERT_TRUE(reader.ReadHeader(&is));
  EXPECT_EQ(reader.GetDataOffset(), 44u + 3 + 6 + 5);
  ASSERT_TRUE(reader.ReadComment(&is));
  EXPECT_EQ(std::string(reader.comment(), 3), "xyz");
  ASSERT_TRUE(reader.SkipDescriptions(&is));
  ASSERT_TRUE(reader.SkipUnits(&is));
  Collector c;
  ASSERT_TRUE(reader.ReadSteps(&c, &is));
  EXPECT_EQ(c.steps, (std::vector<std::vector<double>>{{7}}));
}

TEST(IsdfReader, WholeBlocks) {
  std::string file = IsdfFile{{"ab", "c"}, {"u", ""}, {}}.Bytes();
  std::istringstream is(file);
  isdf::Reader reader;
  ASSERT_TRUE(reader.ReadHeader(&is) && reader.SkipComment(&is) &&
              reader.ReadDescriptions(&is) && reader.ReadUnits(&is));
  EXPECT_EQ(std::string(reader.descriptions(), reader.num_bytes_descs()),
            std::string("\x02\0\0\0ab\x01\0\0\0c", 11));
  EXPECT_EQ(std::string(reader.units(), reader.num_bytes_units()),
            std::string("\x01\0\0\0u\0\0\0\0", 9));
  EXPECT_EQ(reader.num_objs(), 2u);
  EXPECT_EQ(reader.num_bytes_comment(), 0u);
}

TEST(IsdfReader, Failures) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
    size_t steps;  // whole steps handed over before the failure
  };
  auto version2 = [](isdf::ISDFHeader* h) { h->version = 2; };
  auto extra_desc_byte = [](isdf::ISDFHeader* h) { h->num_bytes_descs += 1; };
  auto more_columns = [](isdf::ISDFHeader* h) { h->num_objs += 1; };
  auto no_columns = [](isdf::ISDFHeader* h) { h->num_objs = 0; };
  auto huge_descs = [](isdf::ISDFHeader* h) { h->num_bytes_descs = 0xffffffffu; };
  auto huge_units = [](isdf::ISDFHeader* h) { h->num_bytes_units = 0xfffffff0u; };
  auto huge_comment = [](isdf::ISDFHeader* h) { h->num_bytes_comment = 0x7fffffffu; };
  std::string good = IsdfFile{{"a"}}.Bytes();
  std::string broken_entry = good;
  broken_entry[44] = 9;  // the entry claims 9 bytes of a 5-byte block
  std::string broken_unit = IsdfFile{{"a"}, {"u"}}.Bytes();
  broken_unit[49] = 2;
  const Case cases[] = {
      {"short header", good.substr(0, 43), "could not read header\n", 0},
      {"fourcc", "ISDG" + good.substr(4), "it seems unlike ISDF according to FourCC\n", 0},
      {"version", IsdfFile{{"a"}}.Bytes(version2), "unknown version of ISDF: \x02\n", 0},
      {"descs too long", IsdfFile{{"a"}}.Bytes(extra_desc_byte) + "x",
       "wrong value of num_bytes_descs: 6\n", 0},
      {"entry past block", broken_entry, "exceeded end of descriptions: 9\n", 0},
      {"length field past block", IsdfFile{{"a"}}.Bytes(more_columns),
       "exceeded end of descriptions: 0\n", 0},
      {"unit past block", broken_unit, "exceeded end of units: 2\n", 0},
      {"units too long", IsdfFile{{"a"}, {"u"}}.Bytes([](isdf::ISDFHeader* h) {
         h->num_bytes_units += 2;
       }) + "zz", "wrong value of num_bytes_units: 7\n", 0},
      // A shorter last row leaves a partial step after the whole ones.
      {"truncated step", IsdfFile{{"a", "b"}, {}, {{1, 2}, {3}}}.Bytes(), "truncated input\n", 1},
      {"no columns", IsdfFile{}.Bytes(), "num_objs was 0\n", 0},
      {"no columns with data", IsdfFile{{"a"}, {}, {{1}}}.Bytes(no_columns),
       "wrong value of num_bytes_descs: 5\n", 0},
      // Damaged lengths fail before anything is allocated for them.
      {"descs beyond input", IsdfFile{{"a"}}.Bytes(huge_descs), "could not read descriptions\n",
       0},
      {"units beyond input", IsdfFile{{"a"}, {"u"}}.Bytes(huge_units), "could not read units\n",
       0},
      {"comment beyond input", IsdfFile{{"a"}}.Bytes(huge_comment),
       "could not reach end of comment\n", 0},
  };
  for (const Case& c : cases) {
    Collector collector;
    bool ok;
    EXPECT_EQ(ReadAll(c.bytes, &collector, &ok), c.message) << c.name;
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(collector.steps.size(), c.steps) << c.name;
  }
}

TEST(IsdfReader, SkipsStopAtTheEndOfTheInput) {
  // Blocks that run past the end of the input fail with their own message, on a stream that
  // can seek and on one that cannot, rather than leaving the stream past the end.
  struct Case {
    const char* name;
    std::function<void(isdf::ISDFHeader*)> edit;
    const char* message;
  } cases[] = {
      {"comment", [](isdf::ISDFHeader* h) { h->num_bytes_comment = 100; },
       "could not reach end of comment\n"},
      {"descriptions", [](isdf::ISDFHeader* h) { h->num_bytes_descs += 100; },
       "could not reach end of descriptions\n"},
      {"units", [](isdf::ISDFHeader* h) { h->num_bytes_units += 100; },
       "could not reach end of units\n"},
  };
  for (const Case& c : cases) {
    std::string bytes = IsdfFile{{"a", "b"}, {"u", "v"}, {{1, 2}}}.Bytes(c.edit);
    {
      std::istringstream is(bytes);
      Collector collector;
      bool ok;
      EXPECT_EQ(SkipAll(&is, &collector, &ok), c.message) << c.name;
      EXPECT_FALSE(ok);
    }
    {
      PipeBuffer buffer(bytes);
      std::istream is(&buffer);
      Collector collector;
      bool ok;
      EXPECT_EQ(SkipAll(&is, &collector, &ok), c.message) << c.name << " through a pipe";
      EXPECT_FALSE(ok);
    }
  }
}

TEST(IsdfReader, HugeStepOnEmptyOrShortData) {
  // A header that declares more columns than any step could hold: no data means no steps,
  // some data is a truncated step, and neither allocates a step buffer of the declared
  // size, on a file or on a pipe.
  auto huge = [](isdf::ISDFHeader* h) { h->num_objs = 0xffffffffu; };
  for (const std::string& data : {std::string(), std::string(16, '\0')}) {
    std::string bytes = IsdfFile{{"a"}}.Bytes(huge) + data;
    std::istringstream file(bytes);
    PipeBuffer buffer(bytes);
    std::istream pipe(&buffer);
    for (std::istream* is : {static_cast<std::istream*>(&file), &pipe}) {
      isdf::Reader reader;
      ASSERT_TRUE(reader.ReadHeader(is));
      ASSERT_TRUE(reader.SkipComment(is) && reader.SkipDescriptions(is) && reader.SkipUnits(is));
      Collector c;
      testing::internal::CaptureStderr();
      bool ok = reader.ReadSteps(&c, is);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), data.empty() ? "" : "truncated input\n");
      EXPECT_EQ(ok, data.empty());
    }
  }
}

TEST(IsdfReader, StopFromHandler) {
  Collector c;
  c.stop_after = 1;
  bool ok;
  EXPECT_EQ(ReadAll(IsdfFile{{"a"}, {}, {{1}, {2}, {3}}}.Bytes(), &c, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.steps.size(), 1u);
}

TEST(IsdfReader, StreamThatCannotSeek) {
  {
    PipeBuffer buffer(IsdfFile{{"x", "y"}, {"s", "t"}, {{1, 2}}, "skipped"}.Bytes());
    std::istream is(&buffer);
    Collector c;
    bool ok;
    EXPECT_EQ(ReadAll(&is, &c, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.descriptions, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(c.steps.size(), 1u);
  }
  {
    // Every block skipped by reading: the steps are found where they begin.
    PipeBuffer buffer(IsdfFile{{"x", "y"}, {"s", "t"}, {{1, 2}, {3, 4}}, "note"}.Bytes());
    std::istream is(&buffer);
    Collector c;
    bool ok;
    EXPECT_EQ(SkipAll(&is, &c, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.steps, (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
  }
  {
    // The damaged length is read in bounded pieces until the input runs out.
    PipeBuffer buffer(IsdfFile{{"a"}}.Bytes([](isdf::ISDFHeader* h) {
      h->num_bytes_descs = 0xffffffffu;
    }));
    std::istream is(&buffer);
    Collector c;
    bool ok;
    EXPECT_EQ(ReadAll(&is, &c, &ok), "could not read descriptions\n");
    EXPECT_FALSE(ok);
  }
}

TEST(IsdfReader, ReadErrorInTheSteps) {
  std::string bytes = IsdfFile{{"a"}, {}, {{1}, {2}, {3}}}.Bytes();
  PipeBuffer buffer(bytes, bytes.size() - 12);  // fails inside the second step
  std::istream is(&buffer);
  Collector c;
  bool ok;
  EXPECT_EQ(ReadAll(&is, &c, &ok), "error occurred at reading input\n");
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.steps.size(), 1u);
}

}  // namespace
