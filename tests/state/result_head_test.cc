// ostrel-isdh and ostrel-cut on filter streams written by the stream helper: the head of a
// result file, byte for byte and through the ISDF parser, and the rows cut out of layers;
// the usage states and each refusal with its message.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "isdf/isdf.h"
#include "support/isdf_file.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::Doubles;
using testing_support::ExpectCommands;
using testing_support::FilterColumn;
using testing_support::FilterStream;
using testing_support::IsdfFile;
using testing_support::ParseIsdf;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

const char kNil[] = "00000000-0000-0000-0000-000000000000";
const char kX[] = "00112233-4455-6677-8899-aabbccddeeff";
const char kP[] = "8c000000-0000-4000-8000-000000000001";

// Runs ostrel-isdh on filter; the file it wrote read back (an empty description when it
// wrote none), with its header in *header.
Result Isdh(const std::string& filter, IsdfFile* file, isdf::ISDFHeader* header,
            std::string* bytes = nullptr) {
  Sandbox box;
  box.Write("filter", filter);
  Result r = box.Run("ostrel-isdh", {"filter", "isdh"});
  *file = IsdfFile();
  if (box.Exists("isdh")) {
    std::string written = box.Read("isdh");
    std::string error;
    EXPECT_TRUE(ParseIsdf(written, header, file, &error)) << error;
    if (bytes) *bytes = written;
  }
  return r;
}

TEST(OstrelIsdh, HeaderOfNoColumn) {
  // A Header of size 4 and nothing else.
  IsdfFile file;
  isdf::ISDFHeader header;
  std::string bytes;
  Result r = Isdh(std::string("\0\0\0\2\x08\x04", 6), &file, &header, &bytes);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("ISDF\1\1\0\0", 8));
  EXPECT_TRUE(
      std::regex_match(bytes.substr(8, 20), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << bytes.substr(8, 20);
  EXPECT_EQ(bytes.substr(28), std::string(16, '\0'));
}

TEST(OstrelIsdh, DescriptionsAndUnits) {
  const std::string x = std::string(kX) + ":x@";
  const std::string p = kP;
  struct Case {
    const char* name;
    std::vector<FilterColumn> columns;
    std::vector<std::string> descriptions;
    std::vector<std::string> units;
  };
  const Case cases[] = {
      // An empty label is present: the "@" stays.
      {"size 3, empty label", {{0, 3, kX, 5, "x", "mV", ""}}, {x, x, x}, {"mV", "mV", "mV"}},
      {"time column, label and none, size 0",
       {{0, 1, kNil, 0, "time", "ms", "ignored"},
        {4, 1, kP, 1, "v", "", "first"},
        {5, 0, kP, 2, "gone", "s"},
        {6, 2, kP, 3, "w", "mV"}},
       {"time", p + ":v@first", p + ":w", p + ":w"},
       {"ms", "", "mV", "mV"}},
  };
  for (const Case& c : cases) {
    IsdfFile file;
    isdf::ISDFHeader header;
    Result r = Isdh(FilterStream(9, c.columns), &file, &header);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(file.columns, c.descriptions) << c.name;
    EXPECT_EQ(file.units, c.units) << c.name;
    EXPECT_EQ(header.num_objs, c.descriptions.size()) << c.name;
    EXPECT_EQ(header.num_bytes_comment, 0u) << c.name;
    EXPECT_TRUE(file.rows.empty()) << c.name;
  }

  // The counts of the first case, and the file's length.
  IsdfFile file;
  isdf::ISDFHeader header;
  std::string bytes;
  Isdh(FilterStream(9, cases[0].columns), &file, &header, &bytes);
  EXPECT_EQ(header.num_objs, 3u);
  EXPECT_EQ(header.num_bytes_descs, 129u);
  EXPECT_EQ(header.num_bytes_units, 18u);
  EXPECT_EQ(bytes.size(), 191u);
}

TEST(OstrelIsdh, UsageAndFailures) {
  Sandbox box;
  const std::string filter = FilterStream(9, {{0, 1, kNil, 0, "time"}});
  box.Write("filter", filter);
  box.Write("truncated", filter.substr(0, filter.size() - 1));
  box.Write("negative", FilterStream(9, {{0, 1, kNil, 0, "time"}, {4, -1, kP, 1, "v"}}));
  box.Write(
      "short-uuid",
      FilterStream(9, {{4, 1, "fifteen-bytes!!", 1, "v", "", std::nullopt, std::nullopt, true}}));
  // 2^31 - 1 entries of 44 bytes each: far past 4 GiB, refused before anything is built.
  box.Write("huge", FilterStream(9, {{4, 2147483647, kP, 1, "0123", ""}}));
  box.Write("huge-units", FilterStream(9, {{4, 1000, kP, 1, "v", std::string(5000000, 'u')}}));
  box.Write("isdh", "kept");
  const std::string usage =
      "usage: ostrel-isdh FILTER OUTPUT\n"
      "options:\n"
      "  --filter arg          Filter file name\n"
      "  --output arg          Output file\n"
      "  -h [ --help ]         Show this message\n";
  ExpectCommands(
      box, {
               // Help alone, or with one path, lacks a path; with both it only prints the usage.
               {"ostrel-isdh -h", 1, usage},
               {"ostrel-isdh --help filter", 1, usage},
               {"ostrel-isdh -h filter isdh", 0, usage},
               {"ostrel-isdh", 1, usage},
               {"ostrel-isdh filter", 1, usage},
               {"ostrel-isdh filter isdh more", 1, usage},
               {"ostrel-isdh --filter filter --filter filter isdh", 1, usage},
               {"ostrel-isdh --unknown filter isdh", 1, usage},
               {"ostrel-isdh missing isdh", 1, "failed to open filter file\n"},
               {"ostrel-isdh truncated isdh", 1, "could not read Column\n"},
               {"ostrel-isdh negative isdh", 1, "negative size of Column v: -1\n"},
               {"ostrel-isdh short-uuid isdh", 1, "invalid uuid of Column v: 15 bytes\n"},
               {"ostrel-isdh huge isdh", 1,
                "descriptions of the filter's columns exceed 4294967295 bytes\n"},
               {"ostrel-isdh huge-units isdh", 1,
                "units of the filter's columns exceed 4294967295 bytes\n"},
               {"ostrel-isdh filter no/dir/isdh", 1, "could not open output file: no/dir/isdh\n"},
               {"ostrel-isdh filter /dev/full", 1, "failed to write output file: /dev/full\n"},
           });
  // No failure and no usage touched the existing output.
  EXPECT_EQ(box.Read("isdh"), "kept");

  // Named options; and the filter itself as the output, read whole before it is replaced.
  Result r = box.Run("ostrel-isdh", {"--output", "isdh", "--filter", "filter"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.Read("isdh").size(), 44u + 8 + 4);
  r = box.Run("ostrel-isdh", {"filter", "filter"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.Read("filter").size(), 56u);
  EXPECT_EQ(box.Read("filter").substr(28), box.Read("isdh").substr(28));
}

TEST(OstrelIsdh, ColumnOfManyValues) {
  // 5 * 10^7 values of one column: 450 MB of entries, written without being held.
  Sandbox box;
  box.Write("filter", FilterStream(9, {{0, 50000000, kNil, 0, "t", ""}}));
  std::string limit;
#ifndef __SANITIZE_ADDRESS__
  // The sanitizer's shadow memory needs more address space than the limit leaves.
  limit = "ulimit -v 300000; ";
#endif
  Result r = box.Run("sh", {"-c", limit + "ostrel-isdh filter /dev/stdout | wc -c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "450000044\n");
}

// Runs ostrel-cut on filter with input on standard input.
Result Cut(const std::string& filter, const std::string& input) {
  Sandbox box;
  box.Write("filter", filter);
  return box.Run("ostrel-cut", {"filter"}, input);
}

// The layer 0, 1, ..., size - 1 plus first.
std::vector<double> Layer(int size, double first = 0) {
  std::vector<double> layer;
  for (int i = 0; i < size; ++i) layer.push_back(first + i);
  return layer;
}

TEST(OstrelCut, Rows) {
  const std::string l0 = Doubles(Layer(9)), l1 = Doubles(Layer(9, 100));
  const std::vector<FilterColumn> example = {
      {0, 1, kNil, 0, "time"}, {4, 1, kP, 1, "a1"}, {7, 1, kP, 2, "a2"}};
  struct Case {
    const char* name;
    std::vector<FilterColumn> columns;
    std::string input;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"worked example", example, l0, 0, Doubles({0, 4, 7}), ""},
      {"two layers", example, l0 + l1, 0, Doubles({0, 4, 7, 100, 104, 107}), ""},
      {"two and a half layers", example, l0 + l1 + l0.substr(0, 36), 1,
       Doubles({0, 4, 7, 100, 104, 107}), "too short input\n"},
      {"a layer and 4 bytes", example, l0 + "abcd", 1, Doubles({0, 4, 7}), "too short input\n"},
      {"empty input", example, "", 0, "", ""},
      {"time column only", {{0, 1, kNil, 0, "time"}}, l0 + l1, 0, Doubles({0, 100}), ""},
      {"columns by position, first of a position kept",
       {{5, 2, kP, 2, "b"}, {0, 1, kNil, 0, "time"}, {5, 1, kP, 3, "c"}, {8, 1, kP, 4, "d"}},
       l0,
       0,
       Doubles({0, 5, 6, 8}),
       ""},
      {"no column", {}, l0 + l1, 0, "", ""},
      {"a column up to the end", {{0, 9, kNil, 0, "all"}}, l0, 0, l0, ""},
      {"size 0 column", {{3, 0, kP, 1, "none"}, {9, 0, kP, 2, "at end"}}, l0, 0, "", ""},
  };
  for (const Case& c : cases) {
    Result r = Cut(FilterStream(9, c.columns), c.input);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

TEST(OstrelCut, LayersArrivingInPieces) {
  // Two layers written a few bytes at a time through a pipe: each is filled before it is
  // cut.
  Sandbox box;
  box.Write("filter", FilterStream(9, {{0, 1, kNil, 0, "time"}, {8, 1, kP, 1, "z"}}));
  box.Write("layers", Doubles(Layer(9)) + Doubles(Layer(9, 10)));
  Result r = box.Run("sh", {"-c",
                            "{ head -c 7 layers; sleep 0.1; head -c 100 layers | tail -c 93; "
                            "sleep 0.1; tail -c 44 layers; } | ostrel-cut filter"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Doubles({0, 8, 10, 18}));
}

TEST(OstrelCut, LayersOfMegabytes) {
  // Layers longer than the steps in which the first one's buffer grows.
  const int size = (1 << 18) + 3;
  const std::string layers = Doubles(Layer(size)) + Doubles(Layer(size, 1));
  Result r = Cut(FilterStream(size, {{0, 1, kNil, 0, "time"}, {size - 1, 1, kP, 1, "z"}}), layers);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Doubles({0, size - 1.0, 1, double(size)}));
}

TEST(OstrelCut, UsageAndFailures) {
  Sandbox box;
  const std::string filter = FilterStream(9, {{0, 1, kNil, 0, "time"}});
  box.Write("filter", filter);
  box.Write("truncated", filter.substr(0, filter.size() - 1));
  box.Write("zero", FilterStream(0, {}));
  box.Write("negative", FilterStream(-1, {}));
  box.Write("past", FilterStream(9, {{0, 1, kNil, 0, "time"}, {8, 2, kP, 1, "v"}}));
  box.Write("before", FilterStream(9, {{-1, 1, kP, 1, "v"}}));
  box.Write("minus", FilterStream(9, {{4, -1, kP, 1, "v"}}));
  box.Write("overflow", FilterStream(9, {{2147483647, 2147483647, kP, 1, "v"}}));
  box.Write("layer", Doubles(Layer(9)));
  // A damaged header's layer size takes no more memory than the input brings.
  box.Write("huge", FilterStream(2147483647, {{0, 1, kNil, 0, "time"}}));
  const std::string usage =
      "usage: ostrel-cut FILTER\n"
      "options:\n"
      "  --filter arg          Input filter file\n"
      "  -h [ --help ]         Show this message\n";
  ExpectCommands(
      box, {
               {"ostrel-cut -h", 0, usage},
               {"ostrel-cut --help filter", 0, usage},
               {"ostrel-cut", 1, usage},
               {"ostrel-cut filter more", 1, usage},
               {"ostrel-cut --unknown filter", 1, usage},
               {"ostrel-cut missing < layer", 1, "failed to open filter file\n"},
               {"ostrel-cut truncated < layer", 1, "could not read Column\n"},
               {"ostrel-cut zero < layer", 1, "size is zero\n"},
               {"ostrel-cut negative < layer", 1, "negative size of Header: -1\n"},
               {"ostrel-cut past < layer", 1,
                "column outside the layer of 9 slots: position 8, size 2\n"},
               {"ostrel-cut before < layer", 1,
                "column outside the layer of 9 slots: position -1, size 1\n"},
               {"ostrel-cut minus < layer", 1,
                "column outside the layer of 9 slots: position 4, size -1\n"},
               {"ostrel-cut overflow < layer", 1,
                "column outside the layer of 9 slots: position 2147483647, size 2147483647\n"},
               {"ostrel-cut huge < layer", 1, "too short input\n"},
               {"ostrel-cut filter < layer > /dev/full", 1, "failed to write standard output\n"},
           });
  // A row on standard output, the named option.
  Result r = box.Run("ostrel-cut", {"--filter", "filter"}, Doubles(Layer(9)));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Doubles({0}));
}

}  // namespace
