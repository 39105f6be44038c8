// BcLoader: what a bytecode file must hold, record by record, and what it refuses: counts
// below zero, sums past INT32_MAX, missing and trailing records. Nothing is sized from the
// counts, so a header claiming 2^31 - 1 sections fails at its first missing record.
#include "bc/bc_loader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bc.pb.h"
#include "support/pack_stream.h"
#include "support/program.h"

using testing_support::Sandbox;
using Stream = testing_support::PackStream;

namespace {

// nos is the number of section records that follow. nol is not checked against any record and is
// handed to the caller through Load.
bc::Header Header(int nol, int nos) {
  bc::Header h;
  h.set_nol(nol);
  h.set_nos(nos);
  return h;
}

// nob is the number of this section's blocks. Their records come after all the sections, not
// behind their own.
bc::SectionHeader Section(int nob) {
  bc::SectionHeader s;
  s.set_id(std::string(16, '\x0a'));
  s.set_nob(nob);
  return s;
}

// noc is the number of this block's codes, which likewise follow after all the blocks.
bc::BlockHeader Block(int noc, int nod = 1) {
  bc::BlockHeader b;
  b.set_name("%x#0");
  b.set_nod(nod);
  b.set_noc(noc);
  return b;
}

// A code with nothing but its type set is complete enough for the loader to accept.
bc::Code Ret() {
  bc::Code c;
  c.set_type(bc::Code::kRet);
  return c;
}

// Counts what the loader hands over.
struct Counter {
  // It has no base class: Load takes any type with these three methods, and the calls are bound at
  // compile time.
  int sections = 0, blocks = 0, codes = 0;
  void AddSectionHeader(bc::SectionHeader&&) { ++sections; }
  void AddBlockHeader(bc::BlockHeader&&) { ++blocks; }
  void AddCode(bc::Code&&) { ++codes; }
};

// "nol N: S/B/C records" after a load, or the message.
std::string Load(const std::string& bytes) {
  Sandbox box;
  box.Write("bc", bytes);
  Counter counter;
  // A value no header in the cases has, so a load that forgot to set nol would show.
  int nol = -99;
  testing::internal::CaptureStderr();
  bool loaded = bc::BcLoader(box.Path("bc")).Load(&nol, &counter);
  std::string err = testing::internal::GetCapturedStderr();
  if (!loaded) return err;
  // On success the captured errors are appended, so a message from a load that returned true
  // breaks the comparison. On failure the message alone is returned, without the counts reached.
  return "nol " + std::to_string(nol) + ": " + std::to_string(counter.sections) + "/" +
         std::to_string(counter.blocks) + "/" + std::to_string(counter.codes) + err;
}

TEST(BcLoader, RecordsAndRefusals) {
  // A valid start that promises 2 codes. The cases add one good code and then a bad record in
  // place of the second.
  const std::string one_block = (Stream() << Header(1, 1) << Section(1) << Block(2)).str();
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"header only", (Stream() << Header(8, 0)).str(), "nol 8: 0/0/0"},
      {"two sections",
       (Stream() << Header(1, 2) << Section(1) << Section(2) << Block(1) << Block(0) << Block(2)
                 << Ret() << Ret() << Ret())
           .str(),
       "nol 1: 2/3/3"},
      {"empty file", "", "could not read Header\n"},
      {"byte after header", (Stream() << Header(1, 0)).str() + "x",
       "trailing bytes after the last record\n"},
      {"record after codes",
       (Stream() << Header(1, 1) << Section(1) << Block(1) << Ret() << Ret()).str(),
       "trailing bytes after the last record\n"},
      {"missing code", (Stream() << Header(1, 1) << Section(1) << Block(2) << Ret()).str(),
       "could not read Code\n"},
      {"truncated code", one_block + (Stream() << Ret()).str() + std::string("\0\0\0\x05\x08", 5),
       "could not read Code\n"},
      {"missing block", (Stream() << Header(1, 1) << Section(2) << Block(0)).str(),
       "could not read BlockHeader\n"},
      {"code of no type", one_block + (Stream() << Ret()).str() + std::string(4, '\0'),
       "could not read Code\n"},
      {"negative nos", (Stream() << Header(1, -1)).str(), "negative nos: -1\n"},
      {"negative nob", (Stream() << Header(1, 2) << Section(1) << Section(-2)).str(),
       "negative nob: -2\n"},
      {"negative noc", (Stream() << Header(1, 1) << Section(2) << Block(0) << Block(-3)).str(),
       "negative noc: -3\n"},
      {"2^31 - 1 sections", (Stream() << Header(1, INT_MAX) << Section(0)).str(),
       "could not read SectionHeader\n"},
      {"blocks past INT32_MAX", (Stream() << Header(1, 2) << Section(INT_MAX) << Section(1)).str(),
       "too many blocks: 2147483648\n"},
      {"codes past INT32_MAX",
       (Stream() << Header(1, 1) << Section(2) << Block(INT_MAX) << Block(INT_MAX)).str(),
       "too many codes: 4294967294\n"},
      {"largest counts end with the file", (Stream() << Header(1, 1) << Section(INT_MAX)).str(),
       "could not read BlockHeader\n"},
  };
  // In "two sections" the blocks add up to 1 + 2 = 3 and the codes to 1 + 0 + 2 = 3. The truncated
  // code announces 5 bytes and has 1; four zero bytes are a record of length 0, a code without its
  // type. The sums must be formed in more than 32 bits: INT_MAX + 1 is reported as 2147483648 and
  // twice INT_MAX as 4294967294. A total of exactly INT_MAX is allowed and fails only at the first
  // missing block.
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), c.expected) << c.name;
}

TEST(BcLoader, MissingFile) {
  Counter counter;
  testing::internal::CaptureStderr();
  // A null nol will do here, because the load ends before there is a header to take it from.
  EXPECT_FALSE(bc::BcLoader("no/such/bc").Load(nullptr, &counter));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to open bc file\n");
}

}  // namespace
