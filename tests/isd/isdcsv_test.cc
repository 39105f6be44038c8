// isdcsv on ISDF files written by the tests: the exact CSV bytes, the numbers as "%g" prints
// them, the failures, and the progress datagrams caught by a listener on the loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/program.h"

using testing_support::IsdfFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

Result Shell(const Sandbox& box, const std::string& command) {
  return box.Run("sh", {"-c", command});
}

TEST(Isdcsv, PartExample) {
  Sandbox box;
  box.Write("r.isd", IsdfFile({"time", "x"}, {"s", ""}, {{0, 0.1}, {100, 3.14159265}}).Bytes());
  const std::string csv = "time (s),x\r\n0,0.1\r\n100,3.14159\r\n";
  // From a named file, from standard input, and into an output file.
  Result r = box.Run("isdcsv", {"r.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, csv);
  EXPECT_EQ(r.err, "");
  r = box.Run("isdcsv", {}, box.Read("r.isd"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, csv);
  r = Shell(box, "cat r.isd | isdcsv -o out.csv");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(box.Read("out.csv"), csv);
}

TEST(Isdcsv, HeaderLines) {
  struct Case {
    const char* name;
    IsdfFile file;
    const char* csv;
  } cases[] = {
      {"no units block", IsdfFile({"t", "a b", "c,d"}, {}, {{1, 2, 3}}), "t,a b,c,d\r\n1,2,3\r\n"},
      {"one empty unit", IsdfFile({"t", "v"}, {"", "mV"}, {}), "t,v (mV)\r\n"},
      {"blocks and a comment", IsdfFile({"t"}, {"ms"}, {{2}, {3}}, "a comment"),
       "t (ms)\r\n2\r\n3\r\n"},
  };
  for (const Case& c : cases) {
    Result r = testing_support::RunProgram("isdcsv", {"in"}, {{"in", c.file.Bytes()}});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.csv) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

TEST(Isdcsv, NumbersAsPercentG) {
  const std::vector<double> values = {
      0.0, -0.0, 0.1, 100, 1234567, 123456, 999999.5, 1e-5, 1e-4, 0.000123456789, -2.5e-300,
      5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::nan(""), -std::nan(""), M_PI, -M_E * 1e10};
  IsdfFile file({"v"});
  std::string expected = "v\r\n";
  for (double v : values) {
    file.rows.push_back({v});
    char text[64];
    std::snprintf(text, sizeof(text), "%g", v);
    expected += std::string(text) + "\r\n";
  }
  Result r = testing_support::RunProgram("isdcsv", {"in"}, {{"in", file.Bytes()}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
}

TEST(Isdcsv, Failures) {
  struct Case {
    const char* name;
    std::string input;
    std::string out;
    const char* err;
  } cases[] = {
      {"truncated", IsdfFile({"t", "x"}, {}, {{1, 2}, {3}}).Bytes(), "t,x\r\n1,2\r\n",
       "truncated input\n"},
      {"no columns", IsdfFile().Bytes(), "\r\n", "num_objs was 0\n"},
      {"not isdf", "hello, world: no ISDF file at all here, nor meant to be", "",
       "it seems unlike ISDF according to FourCC\n"},
      {"empty", "", "", "could not read header\n"},
      // A count no block backs: nothing is sized by it.
      {"damaged column count",
       IsdfFile({"t"}, {}, {{1}}).Bytes([](isdf::ISDFHeader* h) { h->num_objs = 0xffffffffu; }),
       "", "exceeded end of descriptions: 0\n"},
  };
  for (const Case& c : cases) {
    Result r = testing_support::RunProgram("isdcsv", {}, {}, c.input);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

TEST(Isdcsv, CommandLine) {
  Sandbox box;
  Result r = box.Run("isdcsv", {"a", "b"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("usage: isdcsv [OPTIONS] [PATH]\noptions:\n", 0), 0u) << r.err;
  r = box.Run("isdcsv", {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind("usage: isdcsv [OPTIONS] [PATH]\n", 0), 0u);
  EXPECT_NE(r.err.find("--progress arg"), std::string::npos);
}

// A UDP socket bound to an unused port of 127.0.0.1 that keeps what arrives.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no listener";
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }

  std::string port() const { return std::to_string(port_); }

  // Every datagram received so far, one string each.
  std::vector<std::string> Datagrams() const {
    std::vector<std::string> all;
    char buffer[16];
    for (;;) {
      ssize_t n = recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n < 0) return all;
      all.emplace_back(buffer, static_cast<size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(IsdcsvProgress, OneDatagramPerPercentGained) {
  Listener listener;
  Sandbox box;
  // One step of three columns: a single datagram of the share of the steps in what follows
  // the header.
  std::string one = IsdfFile({"time", "a", "b"}, {"s", "", ""}, {{0, 1, 2}}).Bytes();
  box.Write("one.isd", one);
  Result r = box.Run("isdcsv", {"--progress", listener.port(), "one.isd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "time (s),a,b\r\n0,1,2\r\n");
  std::vector<std::string> datagrams = listener.Datagrams();
  ASSERT_EQ(datagrams.size(), 1u);
  EXPECT_EQ(datagrams[0], std::string(1, static_cast<char>(100 * 24 / (one.size() - 44))));

  // No step, no datagram; an empty value sends none either.
  box.Write("none.isd", IsdfFile({"t"}).Bytes());
  r = box.Run("isdcsv", {"--progress", listener.port(), "none.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(listener.Datagrams().empty());
  r = box.Run("isdcsv", {"--progress", "", "one.isd"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(listener.Datagrams().empty());

  // Many steps: rising percentages from 0, below 100 as the blocks count in the length.
  IsdfFile many({"t"});
  for (int i = 0; i < 1000; ++i) many.rows.push_back({double(i)});
  box.Write("many.isd", many.Bytes());
  r = box.Run("isdcsv", {"--progress", listener.port(), "many.isd"});
  EXPECT_EQ(r.status, 0);
  datagrams = listener.Datagrams();
  ASSERT_EQ(datagrams.size(), 100u);
  for (size_t i = 0; i < datagrams.size(); ++i) EXPECT_EQ(datagrams[i][0], char(i));
}

TEST(IsdcsvProgress, Failures) {
  Listener listener;
  Sandbox box;
  box.Write("one.isd", IsdfFile({"t"}, {}, {{1}}).Bytes());
  // A port that does not resolve: a nonzero status before any output.
  Result r = box.Run("isdcsv", {"--progress", "no-such-service-here", "one.isd"});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("could not resolve progress port: no-such-service-here: ", 0), 0u)
      << r.err;
  // A number that is no port is refused too, rather than wrapped onto another port.
  for (const char* port : {"0", "65536", "99999", "4294967297"}) {
    r = box.Run("isdcsv", {"--progress", port, "one.isd"});
    EXPECT_EQ(r.status, 1) << port;
    EXPECT_EQ(r.out, "") << port;
    EXPECT_EQ(r.err, "could not resolve progress port: " + std::string(port) +
                         ": not a port number\n");
  }
  // An input whose length cannot be measured, or with nothing after its header.
  r = Shell(box, "cat one.isd | isdcsv --progress " + listener.port());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out + r.err, "");
  box.Write("bare.isd", IsdfFile().Bytes());
  r = box.Run("isdcsv", {"--progress", listener.port(), "bare.isd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_TRUE(listener.Datagrams().empty());
}

}  // namespace
