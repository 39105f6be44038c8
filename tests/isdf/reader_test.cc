// The ISDF reader on whole files built with the writing helpers, on damaged headers and
// blocks, and on a stream that cannot seek.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "isdf/reader.h"
#include "isdf/writer.h"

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

std::string Block(const std::vector<std::string>& texts) {
  std::string block;
  for (const std::string& t : texts) EXPECT_TRUE(isdf::AppendEntry(t, &block));
  return block;
}

std::string Doubles(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// A file of the given columns, units and step bytes; edit lets a case damage the header.
std::string File(const std::vector<std::string>& descs, const std::vector<std::string>& units,
                 const std::string& steps, void (*edit)(isdf::ISDFHeader*) = nullptr,
                 const std::string& comment = "") {
  isdf::ISDFHeader header;
  std::string d = Block(descs), u = Block(units);
  header.num_objs = static_cast<uint32_t>(descs.size());
  header.num_bytes_comment = static_cast<uint32_t>(comment.size());
  header.num_bytes_descs = static_cast<uint32_t>(d.size());
  header.num_bytes_units = static_cast<uint32_t>(u.size());
  if (edit) edit(&header);
  std::ostringstream os;
  EXPECT_TRUE(isdf::WriteHeader(header, &os));
  os << comment << d << u << steps;
  return os.str();
}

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

// A stream buffer over a string that cannot seek or tell, as a pipe.
class PipeBuffer : public std::streambuf {
 public:
  explicit PipeBuffer(const std::string& data) : data_(data) {
    char* p = &data_[0];
    setg(p, p, p + data_.size());
  }

 private:
  std::string data_;
};

TEST(IsdfHeader, DefaultIsVersionOneWithUtcTimestamp) {
  isdf::ISDFHeader header;
  const char* raw = reinterpret_cast<const char*>(&header);
  EXPECT_EQ(std::string(raw, 8), std::string("ISDF\x01\x01\x00\x00", 8));
  std::string stamp(header.timestamp, 20);
  EXPECT_EQ(stamp.size(), 20u);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[19], 'Z');
  EXPECT_EQ(std::string(raw + 28, 16), std::string(16, '\0'));
}

TEST(IsdfReader, WholeFile) {
  std::string steps = Doubles({0, 1.5, 1, 2.5});
  Collector c;
  bool ok;
  EXPECT_EQ(ReadAll(File({"time", ""}, {"sec", "mV"}, steps, nullptr, "note"), &c, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.descriptions, (std::vector<std::string>{"time", ""}));
  EXPECT_EQ(c.units, (std::vector<std::string>{"sec", "mV"}));
  ASSERT_EQ(c.steps.size(), 2u);
  EXPECT_EQ(c.steps[1], (std::vector<double>{1, 2.5}));
}

TEST(IsdfReader, WithoutUnitsOrSteps) {
  Collector c;
  bool ok;
  EXPECT_EQ(ReadAll(File({"a"}, {}, ""), &c, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(c.units.empty());
  EXPECT_TRUE(c.steps.empty());
}

TEST(IsdfReader, GetDataOffsetAndSkips) {
  std::string file = File({"ab"}, {"u"}, Doubles({7}), nullptr, "xyz");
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
  std::string good = File({"a"}, {}, "");
  std::string broken_entry = File({"a"}, {}, "");
  broken_entry[44] = 9;  // the entry claims 9 bytes of a 5-byte block
  const Case cases[] = {
      {"short header", good.substr(0, 43), "could not read header\n", 0},
      {"fourcc", "ISDG" + good.substr(4), "it seems unlike ISDF according to FourCC\n", 0},
      {"version", File({"a"}, {}, "", version2), "unknown version of ISDF: \x02\n", 0},
      {"descs too long", File({"a"}, {}, "", extra_desc_byte) + "x",
       "wrong value of num_bytes_descs: 6\n", 0},
      {"entry past block", broken_entry, "exceeded end of descriptions: 9\n", 0},
      {"length field past block", File({"a"}, {}, "", more_columns),
       "exceeded end of descriptions: 0\n", 0},
      {"truncated step", File({"a", "b"}, {}, Doubles({1, 2, 3})), "truncated input\n", 1},
      {"no columns", File({}, {}, ""), "num_objs was 0\n", 0},
      {"no columns with data", File({"a"}, {}, Doubles({1}), no_columns),
       "wrong value of num_bytes_descs: 5\n", 0},
      // Damaged lengths fail before anything is allocated for them.
      {"descs beyond input", File({"a"}, {}, "", huge_descs), "could not read descriptions\n", 0},
      {"units beyond input", File({"a"}, {"u"}, "", huge_units), "could not read units\n", 0},
      {"comment beyond input", File({"a"}, {}, "", huge_comment),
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

TEST(IsdfReader, HugeStepOnEmptyOrShortData) {
  // A header that declares more columns than any step could hold: no data means no steps,
  // some data is a truncated step, and neither allocates a step buffer.
  for (const std::string& data : {std::string(), std::string(16, '\0')}) {
    std::istringstream is(File({"a"}, {}, "", [](isdf::ISDFHeader* h) {
      h->num_objs = 0xffffffffu;
    }) + data);
    isdf::Reader reader;
    ASSERT_TRUE(reader.ReadHeader(&is));
    ASSERT_TRUE(reader.SkipComment(&is) && reader.SkipDescriptions(&is) && reader.SkipUnits(&is));
    Collector c;
    testing::internal::CaptureStderr();
    bool ok = reader.ReadSteps(&c, &is);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), data.empty() ? "" : "truncated input\n");
    EXPECT_EQ(ok, data.empty());
  }
}

TEST(IsdfReader, StopFromHandler) {
  Collector c;
  c.stop_after = 1;
  bool ok;
  EXPECT_EQ(ReadAll(File({"a"}, {}, Doubles({1, 2, 3})), &c, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.steps.size(), 1u);
}

TEST(IsdfReader, StreamThatCannotSeek) {
  std::string steps = Doubles({1, 2});
  {
    PipeBuffer buffer(File({"x", "y"}, {"s", "t"}, steps));
    std::istream is(&buffer);
    Collector c;
    bool ok;
    EXPECT_EQ(ReadAll(&is, &c, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.descriptions, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(c.steps.size(), 1u);
  }
  {
    // The damaged length is read in bounded pieces until the input runs out.
    PipeBuffer buffer(File({"a"}, {}, "", [](isdf::ISDFHeader* h) {
      h->num_bytes_descs = 0xffffffffu;
    }));
    std::istream is(&buffer);
    Collector c;
    bool ok;
    EXPECT_EQ(ReadAll(&is, &c, &ok), "could not read descriptions\n");
    EXPECT_FALSE(ok);
  }
}

}  // namespace
