// ostrel-unitoftime and ostrel-lands on unit streams, time-unit streams and numerical
// configurations made from the text form of their messages.
#include <gtest/gtest.h>
#include <google/protobuf/text_format.h>

#include <sstream>
#include <string>
#include <vector>

#include "bc/pack.h"
#include "ipc.pb.h"
#include "phml.pb.h"
#include "support/program.h"
#include "unit.pb.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// A text that does not parse is recorded as a failure together with the text, but the test carries
// on with whatever the message then holds, so later mismatches in the same test may only follow
// from it.
template <typename T>
T FromText(const std::string& text) {
  T message;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
  return message;
}

// A pack stream of messages of type T given in text form.
template <typename T>
std::string Pack(const std::vector<std::string>& texts) {
  std::ostringstream os;
  // Records keep the order of texts, repeats included, so a case can set which of two records with
  // the same id comes first.
  for (const std::string& text : texts) PackToOstream(FromText<T>(text), os);
  return os.str();
}

// One command line run through sh in a sandbox, and what it must give.
struct ShellCase {
  std::string command;
  int status;
  // Both are compared whole, so an unexpected extra warning fails a case just as a missing one
  // does.
  std::string out, err;
};

void ExpectShellRuns(const Sandbox& box, const std::vector<ShellCase>& cases) {
  for (const ShellCase& c : cases) {
    // The command is a single argument to sh -c, which lets cases use redirections such as "<
    // short" and "> /dev/full"; the status is then the one the shell passes on from the program.
    Result r = box.Run("sh", {"-c", c.command});
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.out, c.out) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
  }
}

const std::string kSecond = "id: 1 name: \"second\"";
// Comes out as "2 minute 1 60": the last two columns are denominator and numerator of the length
// in seconds, here 60/1.
const std::string kMinute = "id: 2 name: \"minute\" element { unit_id: 1 multiplier: 60 }";
// The factor is a power of ten, so -3 gives 1/1000 second, written as denominator 1000 and
// numerator 1.
const std::string kMillisecond = "id: 3 name: \"millisecond\" element { unit_id: 1 factor: -3 }";

TEST(OstrelUnitoftime, TimeUnitsAsText) {
  struct Case {
    const char* what;
    std::vector<std::string> units;
    const char* out;
    const char* err;
  };
  // Units reduce to seconds through the units they are built on: a century is 86400 * 365 * 100 =
  // 3153600000 seconds, more than 32 bits signed can hold. In the warnings case 1.5 is cut to 1
  // and the unit stays, while the negative multiplier, the missing unit and the overflow each drop
  // theirs. The overflow line comes twice and names "huge" both times, since "above" is built on
  // "huge" and meets the same overflow when it is reduced.
  const Case cases[] = {
      {"second, minute, millisecond", {kSecond, kMinute, kMillisecond},
       "1 second 1 1\n2 minute 1 60\n3 millisecond 1000 1\n", ""},
      {"ascending ids, the first of a repeated id",
       {kMillisecond, "id: 1 name: \"second\"", "id: 1 name: \"other\"", kMinute},
       "1 second 1 1\n2 minute 1 60\n3 millisecond 1000 1\n", ""},
      {"a three-unit cycle",
       {"id: 1 name: \"a\" element { unit_id: 2 }", "id: 2 name: \"b\" element { unit_id: 3 }",
        "id: 3 name: \"c\" element { unit_id: 1 }"},
       "", ""},
      {"a century",
       {kSecond, "id: 2 name: \"day\" element { unit_id: 1 multiplier: 86400 }",
        "id: 3 name: \"year\" element { unit_id: 2 multiplier: 365 }",
        "id: 4 name: \"century\" element { unit_id: 3 multiplier: 100 }"},
       "1 second 1 1\n2 day 1 86400\n3 year 1 31536000\n4 century 1 3153600000\n", ""},
      {"no time units, silently",
       {kSecond, "id: 2 name: \"m/s\" element { unit_id: 3 } element { unit_id: 1 exponent: -1 }",
        "id: 3 name: \"metre\"", "id: 4 name: \"celsius\" element { unit_id: 1 offset: 273.15 }"},
       "1 second 1 1\n", ""},
      {"warnings name the unit or value; only truncation keeps the unit",
       {kSecond, "id: 2 name: \"x\" element { unit_id: 7 }",
        "id: 3 name: \"neg\" element { unit_id: 1 multiplier: -2.5 }",
        "id: 4 name: \"half\" element { unit_id: 1 multiplier: 1.5 }",
        "id: 5 name: \"huge\" element { unit_id: 1 factor: 30 }",
        "id: 6 name: \"above\" element { unit_id: 5 }"},
       "1 second 1 1\n4 half 1 1\n",
       "missing unit with unit-id 7\nnon-positional multiplier: -2.5\n"
       "multiplier was truncated: 1.5\noverflow in reducing unit to seconds: huge\n"
       "overflow in reducing unit to seconds: huge\n"},
      {"an empty stream", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh sandbox for each case, so no unit file is left over from the one before.
    Sandbox box;
    box.Write("unit", Pack<unit::Unit>(c.units));
    Result r = box.Run("ostrel-unitoftime", {"--text", "unit"});
    // Holds for the cycle and the warning cases too: a unit that cannot be reduced is left out and
    // does not fail the run.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // The same from standard input, as the load rule runs it.
    Result piped = box.Run("ostrel-unitoftime", {"--text"}, box.Read("unit"));
    // Only the output is compared here; status and messages are checked on the run that names the
    // file.
    EXPECT_EQ(piped.out, c.out);
  }
}

TEST(OstrelUnitoftime, PackStreamOfTimeUnits) {
  // Without --text the output is itself a pack stream, which is read back below. The metre has no
  // path to the second and must vanish from it.
  Result r = testing_support::RunProgram(
      "ostrel-unitoftime", {}, {},
      Pack<unit::Unit>({kMillisecond, kSecond, "id: 9 name: \"metre\"", kMinute}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::istringstream is(r.out);
  std::vector<std::string> records;
  ipc::TimeUnit tu;
  while (UnpackFromIstream(tu, is)) records.push_back(tu.ShortDebugString());
  // Ascending ids, although the millisecond was first in the input.
  EXPECT_EQ(records, (std::vector<std::string>{"name: \"second\" d: 1 n: 1 id: 1",
                                               "name: \"minute\" d: 1 n: 60 id: 2",
                                               "name: \"millisecond\" d: 1000 n: 1 id: 3"}));
  // The loop stops at the first failed read, whatever its cause; this shows that it ran to the end
  // of the output and did not stop at a record in the middle.
  EXPECT_TRUE(is.eof());
}

TEST(OstrelUnitoftime, UsageAndFailures) {
  Sandbox box;
  std::string stream = Pack<unit::Unit>({kSecond, kMinute});
  // The first record stays whole and the second ends three bytes early, so the program meets the
  // damage only after a good unit.
  box.Write("short", stream.substr(0, stream.size() - 3));
  box.Write("units", stream);
  const std::string usage =
      "usage: ostrel-unitoftime [PATH]\noptions:\n"
      "  --input arg           Input file name\n"
      "  --text                Specify plain text output\n"
      "  -h [ --help ]         Show this message\n";
  // Help and wrong usage both print to standard error and differ only in status. The directory "."
  // gets the read message, not the open one. Writes to /dev/full fail for lack of space, so those
  // two cases prove that lost output is reported in both output forms.
  ExpectShellRuns(box, {
      {"ostrel-unitoftime -h", 0, "", usage},
      {"ostrel-unitoftime --bad", 1, "", usage},
      {"ostrel-unitoftime a b", 1, "", usage},
      {"ostrel-unitoftime missing", 1, "", "could not open file: missing\n"},
      {"ostrel-unitoftime short", 1, "", "could not read Unit\n"},
      {"ostrel-unitoftime .", 1, "", "could not read Unit\n"},
      {"ostrel-unitoftime --text < short", 1, "", "could not read Unit\n"},
      {"ostrel-unitoftime units > /dev/full", 1, "", "failed to pack TimeUnit\n"},
      {"ostrel-unitoftime --text units > /dev/full", 1, "", "failed to write standard output\n"},
  });
}

// Time units of ostrel-unitoftime: second 1, minute 2, millisecond 3, and a few odd ones.
const std::vector<std::string> kTimeUnits = {
    "id: 1 name: \"second\" d: 1 n: 1", "id: 2 name: \"minute\" d: 1 n: 60",
    "id: 3 name: \"millisecond\" d: 1000 n: 1", "id: 4 name: \"none\" d: 1 n: 0",
    "id: 5 name: \"huge\" d: 1 n: 4611686018427387904",
    "id: 6 name: \"tiny\" d: 4611686018427387904 n: 1", "id: 7 name: \"broken\" d: 0 n: 1",
    "id: 1 name: \"repeated\" d: 1 n: 7"};

// A numerical configuration; an empty unit id leaves that setting out.
std::string Nc(const std::string& span_unit, const std::string& span, const std::string& step_unit,
               const std::string& step) {
  phml::NumericalConfiguration nc;
  // The unit id alone decides: with an empty one the step text is ignored, and with a given one
  // even an empty step is set, which the tests of refused steps rely on.
  if (!step_unit.empty()) {
    // std::stoi throws on text that does not start with a number, so callers pass digits or
    // nothing.
    nc.mutable_td()->set_unit_id(std::stoi(step_unit));
    nc.mutable_td()->set_step(step);
  }
  if (!span_unit.empty()) {
    nc.mutable_sts()->set_unit_id(std::stoi(span_unit));
    nc.mutable_sts()->set_value(span);
  }
  // The bare message without the framing that Pack gives its records, because ostrel-lands takes
  // the whole nc file as one message.
  return nc.SerializeAsString();
}

TEST(OstrelLands, RunLengthAndStep) {
  struct Case {
    const char* what;
    std::string nc;
    int status;
    std::string out, err;
  };
  // The output is the span counted in step units, then the step as text: 2 minutes with a step in
  // seconds give 2 * 60 = 120, and 1 second with a step in minutes gives 1/60. That last case
  // would give 7/60 if the later record with id 1 were used. Without a step nothing is converted,
  // so 7 minutes stay 7 and the step is 0.01; without a span the length is 100. Units 5 over 6
  // need 2^62 * 2^62, beyond 64 bits, and 1e308 * 60 is beyond a double.
  const Case cases[] = {
      {"2 minutes by 0.01 s", Nc("2", "2", "1", "0.01"), 0, "120 0.01\n", ""},
      {"1500 ms by 1 s", Nc("3", "1500", "1", "1"), 0, "1.5 1\n", ""},
      {"seconds by ms", Nc("1", "2", "3", "0.5"), 0, "2000 0.5\n", ""},
      {"every digit of the length", Nc("1", "1234567", "1", "1"), 0, "1234567 1\n", ""},
      {"blanks around the texts go", Nc("1", " 3\n", "1", "\t0.25 "), 0, "3 0.25\n", ""},
      {"exponent forms stay as written", Nc("1", "1e3", "1", "1E-2"), 0, "1000 1E-2\n", ""},
      {"the first of a repeated id", Nc("1", "1", "2", "1"), 0, "0.016666666666666666 1\n", ""},
      {"factors cancelled first", Nc("5", "1", "5", "1"), 0, "1 1\n", ""},
      {"without a span", Nc("", "", "2", "0.5"), 0, "100 0.5\n", ""},
      {"without a step", Nc("2", "7", "", ""), 0, "7 0.01\n", ""},
      {"without both", Nc("", "", "", ""), 0, "100 0.01\n", ""},
      {"span text checked without a step", Nc("2", "7;rm -rf x", "", ""), 1, "",
       "invalid value of simulation-time-span: 7;rm -rf x\n"},
      {"span not a number", Nc("1", "ten", "1", "1"), 1, "",
       "invalid value of simulation-time-span: ten\n"},
      {"span with trailing text", Nc("1", "10 s", "1", "1"), 1, "",
       "invalid value of simulation-time-span: 10 s\n"},
      {"unknown span unit", Nc("8", "1", "1", "1"), 1, "",
       "unknown unit-id of simulation-time-span: 8\n"},
      {"unknown step unit", Nc("1", "1", "9", "1"), 1, "",
       "unknown unit-id of time-discretization: 9\n"},
      {"step unit of zero seconds", Nc("1", "1", "4", "1"), 1, "",
       "unit of time-discretization lasts zero seconds: 4\n"},
      {"ratio overflows", Nc("5", "1", "6", "1"), 1, "", "overflow in run length\n"},
      {"no denominator", Nc("7", "1", "1", "1"), 1, "", "time unit with denominator 0: 7\n"},
      {"length overflows", Nc("2", "1e308", "1", "1"), 1, "", "overflow in run length\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.Write("nc", c.nc);
    // The same units serve every case, so the record with denominator 0 must do no harm until a
    // setting names it.
    box.Write("unitoftime", Pack<ipc::TimeUnit>(kTimeUnits));
    Result r = box.Run("ostrel-lands", {"nc", "unitoftime"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// An accepted step is printed as it was written, so the whole text has to be a plain decimal
// number above zero. That rules out hexadecimal, trailing text, 1e999, which overflows a double,
// and 1e-999, which falls to zero.
TEST(OstrelLands, RefusesStepsThatAreNoPositiveNumber) {
  for (const char* step : {"0.01;id", "1 2", "0", "-0.01", "inf", "nan", "0x10", "", "$(X)",
                           "1#", "1e999", "1e-999"}) {
    // With a span, without one, and with one whose unit is unknown: the step is named.
    for (const char* span_unit : {"1", "", "8"}) {
      Sandbox box;
      // The span unit 8 is not in the stream, yet the step is what gets reported, so the step text
      // must be checked before the span unit is looked up.
      box.Write("nc", Nc(span_unit, "10", "1", step));
      box.Write("unitoftime", Pack<ipc::TimeUnit>(kTimeUnits));
      Result r = box.Run("ostrel-lands", {"nc", "unitoftime"});
      EXPECT_EQ(r.status, 1) << step;
      EXPECT_EQ(r.out, "") << step;
      EXPECT_EQ(r.err, std::string("invalid value of time-discretization: ") + step + "\n");
    }
  }
}

TEST(OstrelLands, UsageAndFailures) {
  Sandbox box;
  box.Write("nc", Nc("1", "10", "1", "0.1"));
  box.Write("garbage", "\x0a\x05\x08");
  box.Write("span-only", Nc("1", "10", "", ""));
  box.Write("empty", "");
  std::string stream = Pack<ipc::TimeUnit>(kTimeUnits);
  box.Write("units", stream);
  // Seven bytes end inside the first record, so not a single unit can be read.
  box.Write("short", stream.substr(0, 7));
  const std::string usage =
      "usage: ostrel-lands NC UNITOFTIME\noptions:\n"
      "  --nc arg              Input numerical-discretization file\n"
      "  --unitoftime arg      Input unitoftime file\n"
      "  -h [ --help ]         Show this message\n";
  // The order of the checks shows in the messages: nc is opened and parsed before unitoftime is
  // opened, and when both unit ids are unknown the span is named first. An empty unitoftime file
  // is a valid stream of no units, and a span without a step needs none, so 10 passes through
  // unconverted.
  ExpectShellRuns(box, {
      {"ostrel-lands --help", 0, "", usage},
      {"ostrel-lands nc units extra", 1, "", usage},
      {"ostrel-lands --bad", 1, "", usage},
      {"ostrel-lands", 1, "", "failed to open nc file\n"},
      {"ostrel-lands missing units", 1, "", "failed to open nc file\n"},
      {"ostrel-lands garbage units", 1, "", "failed to parse nc file\n"},
      {"ostrel-lands . units", 1, "", "failed to parse nc file\n"},
      {"ostrel-lands nc", 1, "", "failed to open unitoftime file\n"},
      {"ostrel-lands nc short", 1, "", "failed to read TimeUnit\n"},
      // No time units: fine until both settings need them.
      {"ostrel-lands span-only empty", 0, "10 0.01\n", ""},
      {"ostrel-lands nc empty", 1, "", "unknown unit-id of simulation-time-span: 1\n"},
      {"ostrel-lands --nc=nc --unitoftime=units", 0, "10 0.1\n", ""},
      {"ostrel-lands nc units > /dev/full", 1, "", "failed to write standard output\n"},
  });
}

}  // namespace
