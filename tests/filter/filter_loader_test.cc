// FilterLoader on filter streams: what the handler is called with, and the damaged streams.
#include <gtest/gtest.h>

#include <string>

#include "filter/filter_loader.h"
#include "support/program.h"
#include "support/streams.h"

using testing_support::FilterStream;
using testing_support::Sandbox;

namespace {

// Builds filter streams in memory, loads each from a file in a fresh sandbox and compares one
// string: the handler calls in order, then "ok" or what the loader wrote to stderr. Load ties the
// pieces together, with Recorder turning the calls into text. Because calls made before a failure
// stay in the string, a damaged stream also shows how much was delivered before the error.
const char kP[] = "8c000000-0000-4000-8000-000000000001";

// Writes what the handler is called with, one call a line.
class Recorder {
 public:
  void ReadHeader(int size) { calls_ += "header " + std::to_string(size) + "\n"; }
  void ReadColumn(filter::Column* column) {
    // Only the uuid's length is printed, which is enough to tell the 16-byte form from the
    // 36-character text form.
    calls_ += "column " + std::to_string(column->position()) + "+" +
              std::to_string(column->size()) + " id=" + std::to_string(column->id()) + " " +
              column->name() + " unit=" + column->unit() +
              " uuid=" + std::to_string(column->uuid().size()) + "B";
    // Printed only when set, so an absent label differs from an empty one; unit is printed even
    // when empty.
    if (column->has_label()) calls_ += " label=" + column->label();
    if (column->has_track_name()) calls_ += " track=" + column->track_name();
    calls_ += "\n";
  }
  const std::string& calls() const { return calls_; }

 private:
  std::string calls_;
};

// The handler's calls and the loader's message, or "ok".
std::string Load(const std::string& bytes, const char* path = "filter") {
  Sandbox box;
  box.Write("filter", bytes);
  Recorder recorder;
  testing::internal::CaptureStderr();
  bool ok = filter::FilterLoader(box.Path(path)).Load(&recorder);
  // Fetched on success too, because this call also ends the capture, and the next Load starts a
  // new one.
  std::string err = testing::internal::GetCapturedStderr();
  return recorder.calls() + (ok ? "ok\n" : err);
}

TEST(FilterLoader, CallsAndFailures) {
  // Positions have a gap (1 to 3) and an overlap (4+2 covers 5), and the header says 9; the loader
  // is expected to pass all of it on unchanged.
  const std::string two = FilterStream(
      9, {{0, 1, "00000000-0000-0000-0000-000000000000", 0, "time", "ms"},
          {4, 2, kP, 3, "a", "", "p", "T"},
          {5, 1, kP, 4, "b", "mV", std::nullopt, std::nullopt, true}});
  const std::string header_only = FilterStream(4, {});
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // The hand-made column has a four-byte length, 0x0b = 11, then 11 message bytes; the explicit 15
  // keeps the embedded NULs in the string.
  const Case cases[] = {
      {"columns", two,
       "header 9\n"
       "column 0+1 id=0 time unit=ms uuid=16B\n"
       "column 4+2 id=3 a unit= uuid=16B label=p track=T\n"
       "column 5+1 id=4 b unit=mV uuid=36B\n"
       "ok\n"},
      {"header only", header_only, "header 4\nok\n"},
      {"zero bytes", "", "could not read Header\n"},
      {"short header", header_only.substr(0, 5), "could not read Header\n"},
      {"column cut short", two.substr(0, two.size() - 1),
       "header 9\n"
       "column 0+1 id=0 time unit=ms uuid=16B\n"
       "column 4+2 id=3 a unit= uuid=16B label=p track=T\n"
       "could not read Column\n"},
      {"trailing byte", header_only + "x", "header 4\ncould not read Column\n"},
      // A column without its required unit (tags 1, 2, 3, 4, 5 only).
      {"unparsable column",
       header_only + std::string("\x00\x00\x00\x0b\x08\x01\x10\x01\x1a\x00\x20\x00\x2a\x01t", 15),
       "header 4\ncould not read Column\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), c.expected) << c.name;
  // The sandbox holds only "filter", so opening "missing" fails before any handler call.
  EXPECT_EQ(Load("", "missing"), "failed to open filter file\n");
}

}  // namespace
