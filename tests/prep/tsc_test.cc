// ostrel-tsc on model databases filled by SQL and ISDF files written by the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <sstream>
#include <string>
#include <vector>

#include "isdf/writer.h"
#include "support/model_db.h"
#include "support/program.h"

using testing_support::MakeModelDb;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// An ISDF file with the given column descriptions and no units or steps.
std::string Isdf(const std::vector<std::string>& descs) {
  isdf::ISDFHeader header;
  std::string block;
  for (const std::string& d : descs) isdf::AppendEntry(d, &block);
  header.num_objs = static_cast<uint32_t>(descs.size());
  header.num_bytes_descs = static_cast<uint32_t>(block.size());
  std::ostringstream os;
  isdf::WriteHeader(header, &os);
  os << block;
  return os.str();
}

const char kM1[] = "0A1B2C3D-0000-4000-8000-00000000000A";  // stored in upper case
const char kM2[] = "0a1b2c3d-0000-4000-8000-00000000000b";

// Two modules with a time series each: module 1 reads column "y" of b.isd (its series 1)
// and column "x" of a.isd (series 2), module 2 reads "x" of b.isd. The series rows name
// b.isd first, so a.isd, which sorts first, gets index 0.
std::string Model(const std::string& extra = "") {
  return std::string("INSERT INTO units VALUES (1, 'sec');"
                     "INSERT INTO modules VALUES ('") + kM1 + "', 'functional-unit', 'm1', "
         "NULL, NULL);"
         "INSERT INTO modules VALUES ('" + kM2 + "', 'functional-unit', 'm2', NULL, NULL);"
         "INSERT INTO pqs VALUES (1, 't', 1, 1, 'p', NULL);"
         "INSERT INTO pqs VALUES (1, 't', 2, 1, 'q', NULL);"
         "INSERT INTO pqs VALUES (2, 't', 1, 1, 'r', NULL);"
         "INSERT INTO pqs VALUES (2, 'x', 2, 1, 'state', NULL);"
         "INSERT INTO timeseries VALUES (1, 1, 'isd', 'b.isd');"
         "INSERT INTO timeseries VALUES (1, 2, 'isd', 'a.isd');"
         "INSERT INTO timeseries VALUES (2, 1, 'isd', 'b.isd');"
         "INSERT INTO refts VALUES (1, 1, 'y');"
         "INSERT INTO refts VALUES (2, 2, 'x');"
         "INSERT INTO refts VALUES (3, 1, 'x');" + extra;
}

void WriteFiles(const Sandbox& box) {
  box.Write("a.isd", Isdf({"time", "x"}));
  box.Write("b.isd", Isdf({"time", "x", "y"}));
}

TEST(OstrelTsc, StatementsAndEntries) {
  Sandbox box;
  WriteFiles(box);
  MakeModelDb(box.Path("modeldb"), Model());
  Result r = box.Run("ostrel-tsc", {"modeldb", "tsc.bin"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "0a1b2c3d-0000-4000-8000-00000000000a (eq %p ($At 1 2 %time))\n"
            "0a1b2c3d-0000-4000-8000-00000000000a (eq %q ($At 0 1 %time))\n"
            "0a1b2c3d-0000-4000-8000-00000000000b (eq %r ($At 1 1 %time))\n");
  EXPECT_EQ(box.Read("tsc.bin"), std::string("a.isd\0b.isd\0", 12));
}

TEST(OstrelTsc, NoTimeSeries) {
  Sandbox box;
  MakeModelDb(box.Path("modeldb"),
              "INSERT INTO modules VALUES ('" + std::string(kM2) +
                  "', 'functional-unit', 'm', NULL, NULL);"
                  "INSERT INTO units VALUES (1, 'sec');"
                  "INSERT INTO pqs VALUES (1, 'x', 1, 1, 'v', NULL);");
  box.Write("tsc.bin", "old");
  Result r = box.Run("ostrel-tsc", {"modeldb", "tsc.bin"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(box.Exists("tsc.bin"));
  EXPECT_EQ(box.Read("tsc.bin"), "");
}

TEST(OstrelTsc, DuplicateColumnKeepsItsFirstIndex) {
  Sandbox box;
  box.Write("a.isd", Isdf({"x", "y", "x"}));
  box.Write("b.isd", Isdf({"time", "x", "y"}));
  MakeModelDb(box.Path("modeldb"), Model());
  Result r = box.Run("ostrel-tsc", {"modeldb", "tsc.bin"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "found duplicate name of columns: x\n");
  EXPECT_NE(r.out.find("(eq %q ($At 0 0 %time))"), std::string::npos) << r.out;
}

TEST(OstrelTsc, Failures) {
  std::string m1 = "0a1b2c3d-0000-4000-8000-00000000000a";
  std::string m2 = "0a1b2c3d-0000-4000-8000-00000000000b";
  struct Case {
    std::string extra_sql;  // appended to the model
    std::string err;
    std::string out;      // statements printed before the failure
    std::string entries;  // tsc.bin afterwards; "-" when it must not exist
  };
  const std::string both("a.isd\0b.isd\0", 12);
  const std::string all_lines =
      m1 + " (eq %p ($At 1 2 %time))\n" + m1 + " (eq %q ($At 0 1 %time))\n" + m2 +
      " (eq %r ($At 1 1 %time))\n";
  const Case cases[] = {
      {"INSERT INTO timeseries VALUES (2, 3, 'csv', 'c.csv');", "unknown format: csv\n", "",
       "-"},
      {"INSERT INTO pqs VALUES (1, 'v', 3, 1, NULL, NULL);",
       "name for " + std::string(kM1) + ":3 is not found\n", "", "-"},
      {"INSERT INTO pqs VALUES (1, 'v', 3, 9, 'w', NULL);",
       "unit for " + std::string(kM1) + ":w is not found\n", "", "-"},
      {"INSERT INTO modules VALUES ('m3', 'functional-unit', 'm3', NULL, NULL);"
       "INSERT INTO timeseries VALUES (3, 1, 'isd', 'a.isd');",
       "invalid module-id in timeseries: m3\n", "", "-"},
      {"INSERT INTO timeseries VALUES (2, 2, 'isd', 'missing.isd');",
       "failed to open ISDF file: missing.isd\n", "", both + std::string("missing.isd\0", 12)},
      {"INSERT INTO timeseries VALUES (2, 2, 'isd', 'bad.isd');",
       "it seems unlike ISDF according to FourCC\n", "", both + std::string("bad.isd\0", 8)},
      // A damaged length fails the read instead of allocating 4 GiB.
      {"INSERT INTO timeseries VALUES (2, 2, 'isd', 'huge.isd');",
       "could not read descriptions\n", "", both + std::string("huge.isd\0", 9)},
      // The references are checked in order; earlier statements stay printed.
      {"INSERT INTO modules VALUES ('0a1b2c3d-0000-4000-8000-00000000000c', "
       "'functional-unit', 'm3', NULL, NULL);"
       "INSERT INTO pqs VALUES (3, 't', 1, 1, 's', NULL);"
       "INSERT INTO refts VALUES (5, 1, 'x');",
       "missing module-id in timeseries: 0a1b2c3d-0000-4000-8000-00000000000c\n", all_lines,
       both},
      {"INSERT INTO refts VALUES (3, 7, 'x');", "missing timeseries: " + m2 + " 7\n", all_lines,
       both},
      {"INSERT INTO refts VALUES (4, 1, 'x');", "missing physical-quantity-id: " + m2 + " 2\n",
       all_lines, both},
      {"INSERT INTO refts VALUES (1, 1, 'z');",
       "missing element in b.isd with element_id z\n", all_lines, both},
      {"UPDATE pqs SET type = 'x' WHERE rowid = 3;",
       "missing module-id in physical-quantities: " + m2 + "\n",
       m1 + " (eq %p ($At 1 2 %time))\n" + m1 + " (eq %q ($At 0 1 %time))\n", both},
  };
  for (const Case& c : cases) {
    Sandbox box;
    WriteFiles(box);
    box.Write("bad.isd", "not an ISDF file, but long enough for a header of 44 bytes");
    std::string huge = Isdf({"time"});
    huge.replace(36, 4, "\xff\xff\xff\xff");  // num_bytes_descs
    box.Write("huge.isd", huge);
    MakeModelDb(box.Path("modeldb"), Model(c.extra_sql));
    Result r = box.Run("ostrel-tsc", {"modeldb", "tsc.bin"});
    EXPECT_EQ(r.status, 1) << c.extra_sql;
    EXPECT_EQ(r.err, c.err) << c.extra_sql;
    EXPECT_EQ(r.out, c.out) << c.extra_sql;
    if (c.entries == "-") {
      EXPECT_FALSE(box.Exists("tsc.bin")) << c.extra_sql;
    } else {
      EXPECT_EQ(box.Read("tsc.bin"), c.entries) << c.extra_sql;
    }
  }
}

// Writes content into the FIFO at path from a thread of its own while a program reads it.
// Join releases a writer that no reader ever met, so a failed run cannot hang the test.
class FifoWriter {
 public:
  FifoWriter(const std::string& path, std::string content) : path_(path) {
    std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    thread_ = std::thread([path, content] {
      int fd = open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (size_t at = 0; at < content.size();) {
        ssize_t n = write(fd, content.data() + at, content.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      close(fd);
    });
  }
  ~FifoWriter() { Join(); }
  void Join() {
    if (!thread_.joinable()) return;
    int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    thread_.join();
    if (fd >= 0) close(fd);
  }

 private:
  std::string path_;
  std::thread thread_;
};

// An ISDF file that cannot seek (a FIFO) is read through in bounded pieces, as a regular
// file is read: a comment is passed over, and a damaged length fails where the input ends
// with the block's message instead of allocating what the header claims.
TEST(OstrelTsc, FifoAsIsdfFile) {
  const std::string lines = std::string() +
                            "0a1b2c3d-0000-4000-8000-00000000000a (eq %p ($At 1 2 %time))\n"
                            "0a1b2c3d-0000-4000-8000-00000000000a (eq %q ($At 0 1 %time))\n"
                            "0a1b2c3d-0000-4000-8000-00000000000b (eq %r ($At 1 1 %time))\n";
  std::string commented = Isdf({"time", "x"});
  commented.replace(32, 4, std::string("\x0e\0\0\0", 4));  // num_bytes_comment
  commented.insert(isdf::kHeaderSize, "made by a test");
  std::string huge_descs = Isdf({"time", "x"});
  huge_descs.replace(36, 4, "\xff\xff\xff\xff");
  std::string huge_comment = Isdf({"time", "x"});
  huge_comment.replace(32, 4, "\xf0\xff\xff\xff");
  struct Case {
    const char* what;
    std::string content;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"comment", commented, 0, lines, ""},
      {"descriptions", huge_descs, 1, "", "could not read descriptions\n"},
      {"comment length", huge_comment, 1, "", "could not reach end of comment\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.Write("b.isd", Isdf({"time", "x", "y"}));
    MakeModelDb(box.Path("modeldb"), Model());
    FifoWriter writer(box.Path("a.isd"), c.content);
    Result r = box.Run("ostrel-tsc", {"modeldb", "tsc.bin"});
    writer.Join();
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

TEST(OstrelTsc, MissingDatabase) {
  Result r = testing_support::RunProgram("ostrel-tsc", {"nodb", "tsc.bin"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to prepare statement: 1\n");
}

}  // namespace
