// ostrel-bcc: three-address code text to bytecode, checked through the exact bytes of a
// minimal file, decoded dumps of larger programs, and the error rows.
#include <gtest/gtest.h>

#include <string>

#include "bc/bcdump.h"
#include "support/program.h"

namespace {

using testing_support::DumpBytecode;
using testing_support::Result;
using testing_support::Sandbox;

// Module UUIDs as a block's trailer line spells them. MinimalFileBytes also holds the sixteen
// bytes of kA written out by hand, so a change to kA has to be made there too.
const char kA[] = "00112233-4455-6677-8899-aabbccddeeff";
const char kB[] = "01234567-89ab-cdef-0123-456789abcdef";

Result Assemble(const std::string& text) { return Sandbox().Run("ostrel-bcc", {}, text); }

// Pins the file layout: each record is a four-byte length, high byte first, then that many bytes
// of a protobuf message. The section header's length \x14 is 20: 2 bytes of tag and length, 16 of
// id and 2 for nob. Register 0 is written out as \x20\x00 in the store, not dropped as a default.
TEST(Bcc, MinimalFileBytes) {
  Result r = Assemble(std::string("1\n  loadi $0 1\n  store %x#0 $0\n") + kA + " %x#0 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The length has to be passed because the literal begins with a zero byte, where a plain C
  // string would end. With their length fields the records take 8 + 24 + 14 + 19 + 16 = 81 bytes,
  // so a change to a record may change this sum.
  const std::string expected(
      // Header nol 1 nos 1
      "\x00\x00\x00\x04" "\x08\x01\x10\x01"
      // SectionHeader id, nob 1
      "\x00\x00\x00\x14" "\x0a\x10"
      "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff" "\x10\x01"
      // BlockHeader name %x#0 nod 1 noc 2
      "\x00\x00\x00\x0a" "\x0a\x04%x#0\x10\x01\x18\x02"
      // Code kLoadi a 0 v 1.0
      "\x00\x00\x00\x0f" "\x08\x08\x4a\x0b\x08\x00\x11\x00\x00\x00\x00\x00\x00\xf0\x3f"
      // Code kStore v %x#0 a 0
      "\x00\x00\x00\x0c" "\x08\x09\x52\x08\x0a\x04%x#0\x20\x00",
      81);
  EXPECT_EQ(r.out, expected);
}

// One program: name labels a failure, text is the assembler's input, and dump is the complete
// expected text, so a record too many fails as surely as a wrong one.
struct DumpCase {
  const char* name;
  std::string text;
  std::string dump;
};

// Neighbouring blocks with the same UUID share a section, and a UUID that returns after another
// opens a new one: A A B gives nos 2, A B A gives nos 3. Labels take up no code of their own, so a
// target is the index of the code after the label. In the line forms row the second L5 stands
// before code 19, which is its own jump, hence p: 19, and L9 stands after code 22, hence p: 23.
TEST(Bcc, DecodedPrograms) {
  const std::string a = kA, b = kB;
  // The number of operands picks the code: minus with one register becomes kCall1 with kMinus1,
  // with two it becomes kCall2 with kMinus2, and root splits the same way.
  const DumpCase cases[] = {
      {"head only", "8\n", "Header nol: 8 nos: 0\n"},
      {"head unchecked", "-3\n", "Header nol: -3 nos: 0\n"},
      {"head with CR LF", "+1\r\n", "Header nol: 1 nos: 0\n"},
      {"sections A A B",
       "1\n  loadi $0 1\n  store %x#0 $0\n" + a + " %x#0 1\n"
       "  loadi $0 2\n  store %y#0 $0\n" + a + " %y#0 1\n"
       "  load $0 %x\n  store %z#0 $0\n" + b + " %z#0 1\n",
       "Header nol: 1 nos: 2\n"
       "SectionHeader id: 00112233-4455-6677-8899-aabbccddeeff nob: 2\n"
       "SectionHeader id: 01234567-89ab-cdef-0123-456789abcdef nob: 1\n"
       "BlockHeader name: \"%x#0\" nod: 1 noc: 2\n"
       "BlockHeader name: \"%y#0\" nod: 1 noc: 2\n"
       "BlockHeader name: \"%z#0\" nod: 1 noc: 2\n"
       "Code 0 type: kLoadi loadi { a: 0 v: 1 }\n"
       "Code 1 type: kStore store { v: \"%x#0\" a: 0 }\n"
       "Code 0 type: kLoadi loadi { a: 0 v: 2 }\n"
       "Code 1 type: kStore store { v: \"%y#0\" a: 0 }\n"
       "Code 0 type: kLoad load { a: 0 v: \"%x\" }\n"
       "Code 1 type: kStore store { v: \"%z#0\" a: 0 }\n"},
      {"sections A B A",
       "1\n  ret\n" + a + " %x#0 0\n  ret\n" + b + " %y#0 0\n  ret\n" + a + " %z#0 0\n",
       "Header nol: 1 nos: 3\n"
       "SectionHeader id: 00112233-4455-6677-8899-aabbccddeeff nob: 1\n"
       "SectionHeader id: 01234567-89ab-cdef-0123-456789abcdef nob: 1\n"
       "SectionHeader id: 00112233-4455-6677-8899-aabbccddeeff nob: 1\n"
       "BlockHeader name: \"%x#0\" nod: 0 noc: 1\n"
       "BlockHeader name: \"%y#0\" nod: 0 noc: 1\n"
       "BlockHeader name: \"%z#0\" nod: 0 noc: 1\n"
       "Code 0 type: kRet\n"
       "Code 0 type: kRet\n"
       "Code 0 type: kRet\n"},
      // The emitter's piecewise example: L1 after the sixth code, L0 after the eighth.
      {"piecewise",
       "1\n  load $2 %t\n  loadi $3 5\n  $1 = (lt $2 $3)\n  br $1 L1\n  loadi $0 2\n"
       "  jmp L0\n L1:\n  loadi $0 1\n  jmp L0\n L0:\n  store %y#0 $0\n" + a + " %y#0 4\n",
       "Header nol: 1 nos: 1\n"
       "SectionHeader id: 00112233-4455-6677-8899-aabbccddeeff nob: 1\n"
       "BlockHeader name: \"%y#0\" nod: 4 noc: 9\n"
       "Code 0 type: kLoad load { a: 2 v: \"%t\" }\n"
       "Code 1 type: kLoadi loadi { a: 3 v: 5 }\n"
       "Code 2 type: kCall2 call2 { a: 1 op: kLt a1: 2 a2: 3 }\n"
       "Code 3 type: kBr br { a: 1 p: 6 }\n"
       "Code 4 type: kLoadi loadi { a: 0 v: 2 }\n"
       "Code 5 type: kJmp jmp { p: 8 }\n"
       "Code 6 type: kLoadi loadi { a: 0 v: 1 }\n"
       "Code 7 type: kJmp jmp { p: 8 }\n"
       "Code 8 type: kStore store { v: \"%y#0\" a: 0 }\n"},
      // Every other line form; a label at the very end names noc, and a label defined
      // twice keeps its later position.
      {"line forms",
       "8\n L5:\n  loadi $1 pi\n  loadi $2 eulergamma\n  loadi $3 exponentiale\n"
       "  loadi $4 -2.5e-1\n  $5 = (minus $1)\n  $5 = (minus $1 $2)\n  $5 = (root $1)\n"
       "  $5 = (root $1 $2)\n  $5 = (rem $1 $2)\n  $5 = (log10 $1)\n  $5 = (log $1 $2)\n"
       "  $5 = ($exponential_variate $1)\n  $5 = ($poisson_variate $1)\n"
       "  $5 = ($gamma_variate $1 $2)\n  $5 = ($gauss_variate $1 $2)\n"
       "  $5 = ($uniform_variate $1 $2)\n  lb $6 %x $5\n  ld $7 3 2 $6\n  br $7 L2\n"
       " L5:\n  jmp L5\n L2:\n  store @x:y_1#7 $7\n  br $0 L9\n  ret\n L9:\n" + b + " @x:y_1#7 8\n",
       "Header nol: 8 nos: 1\n"
       "SectionHeader id: 01234567-89ab-cdef-0123-456789abcdef nob: 1\n"
       "BlockHeader name: \"@x:y_1#7\" nod: 8 noc: 23\n"
       "Code 0 type: kLoadi loadi { a: 1 v: 3.1415926535897931 }\n"
       "Code 1 type: kLoadi loadi { a: 2 v: 0.57721566490153287 }\n"
       "Code 2 type: kLoadi loadi { a: 3 v: 2.7182818284590451 }\n"
       "Code 3 type: kLoadi loadi { a: 4 v: -0.25 }\n"
       "Code 4 type: kCall1 call1 { a: 5 op: kMinus1 a1: 1 }\n"
       "Code 5 type: kCall2 call2 { a: 5 op: kMinus2 a1: 1 a2: 2 }\n"
       "Code 6 type: kCall1 call1 { a: 5 op: kRoot1 a1: 1 }\n"
       "Code 7 type: kCall2 call2 { a: 5 op: kRoot2 a1: 1 a2: 2 }\n"
       "Code 8 type: kCall2 call2 { a: 5 op: kRemainder a1: 1 a2: 2 }\n"
       "Code 9 type: kCall1 call1 { a: 5 op: kLog10 a1: 1 }\n"
       "Code 10 type: kCall2 call2 { a: 5 op: kLog a1: 1 a2: 2 }\n"
       "Code 11 type: kGen1 gen1 { a: 5 type: kExponentialVariate a1: 1 }\n"
       "Code 12 type: kGen1 gen1 { a: 5 type: kPoissonVariate a1: 1 }\n"
       "Code 13 type: kGen2 gen2 { a: 5 type: kGammaVariate a1: 1 a2: 2 }\n"
       "Code 14 type: kGen2 gen2 { a: 5 type: kGaussVariate a1: 1 a2: 2 }\n"
       "Code 15 type: kGen2 gen2 { a: 5 type: kUniformVariate a1: 1 a2: 2 }\n"
       "Code 16 type: kLb lb { a: 6 v: \"%x\" d: 5 }\n"
       "Code 17 type: kLd ld { a: 7 i0: 3 i1: 2 d: 6 }\n"
       "Code 18 type: kBr br { a: 7 p: 20 }\n"
       "Code 19 type: kJmp jmp { p: 19 }\n"
       "Code 20 type: kStore store { v: \"@x:y_1#7\" a: 7 }\n"
       "Code 21 type: kBr br { a: 0 p: 23 }\n"
       "Code 22 type: kRet\n"},
  };
  // EXPECT lets the remaining rows run after a mismatch. Output that does not decode fails the
  // dump comparison as well, since DumpBytecode ends such a text with an error line.
  for (const auto& c : cases) {
    Result r = Assemble(c.text);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(DumpBytecode(r.out), c.dump) << c.name;
  }
}

struct ErrorCase {
  // A std::string because one row holds a NUL byte; that row passes its length, 15, since a plain
  // literal would be cut at the NUL.
  std::string text;
  std::string err;
  int status;
};

// Standard output must stay empty even when whole blocks came before the failure: the first
// undefined label row has a complete block %w#0 ahead of the bad one. That row also shows that
// labels belong to one block, as the L1 of %w#0 does not serve the br in %x#0.
TEST(Bcc, ErrorsWriteNothing) {
  const std::string a = kA;
  // Closes a block that has just one register, $0. With this tail a row's loadi $1 1 is out of
  // range, and the message names the block %x#0 from this trailer.
  const std::string tail = "  store %x#0 $0\n" + a + " %x#0 1\n";
  const ErrorCase cases[] = {
      {"", "syntax error, unexpected $end, expecting INTEGER\n", 1},
      {"1\n\n", "syntax error, unexpected NEWLINE\n", 1},
      {"1\n  $1 = (and $2 $3)\n", "unexpeced input: a\n", 1},
      {"1\n\t", "unexpeced input: \t\n", 1},
      {"1\n  loadi $1 pix\n", "unexpeced input: x\n", 1},
      // Bytes above 127 and NUL are characters that no rule accepts.
      {"1\n  loadi $0 1\xff\n", "unexpeced input: \xff\n", 1},
      {"1\n  load $0 %x\xc3\xa9\n", "unexpeced input: \xc3\n", 1},
      {std::string("1\n  loadi $0 \0\n", 15), "unexpeced input: \n", 1},
      {"1\n  $3 = (abs $1 $2)\n", "syntax error, unexpected ADDRESS, expecting ')'\n", 1},
      {"1\n  $3 = (plus $1)\n", "syntax error, unexpected ')', expecting ADDRESS\n", 1},
      {"1\n  loadi $2 %x\n", "syntax error, unexpected ID\n", 1},
      {"1\n L0\n", "syntax error, unexpected NEWLINE, expecting ':'\n", 1},
      {"1\n  loadi $0 1\n" + a + " %x#0\n",
       "syntax error, unexpected NEWLINE, expecting INTEGER\n", 1},
      {"1\n  loadi $0 1\n", "syntax error, unexpected $end\n", 1},
      // A label used but never defined in its block (the other block defines it).
      {"1\n L1:\n  ret\n" + a + " %w#0 0\n  br $0 L1\n" + tail,
       "error: undefined label L1: " + a + " %x#0\n", 1},
      {"1\n  jmp L0\n" + tail, "error: undefined label L0: " + a + " %x#0\n", 1},
      // Registers at or beyond the trailer's count, and a count below zero.
      {"1\n  loadi $1 1\n" + tail,
       "error: register $1 out of range of 1 registers: " + a + " %x#0\n", 1},
      {"1\n  $0 = (plus $0 $3)\n  store %x#0 $0\n" + a + " %x#0 3\n",
       "error: register $3 out of range of 3 registers: " + a + " %x#0\n", 1},
      {"1\n  store %x#0 $0\n" + a + " %x#0 -1\n",
       "error: register $0 out of range of -1 registers: " + a + " %x#0\n", 1},
      // Numbers beyond 32 bits.
      {"2147483648\n", "integer literal out of range: 2147483648\n", 1},
      {"1\n  loadi $4294967296 1\n", "integer literal out of range: 4294967296\n", 1},
      {"1\n  jmp L99999999999\n", "integer literal out of range: 99999999999\n", 1},
      {"1\n  ld $0 1 -2147483649 $1\n", "integer literal out of range: -2147483649\n", 1},
  };
  for (const auto& c : cases) {
    Result r = Assemble(c.text);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(r.err, c.err) << c.text;
    EXPECT_EQ(r.out, "") << c.text;
  }
}

TEST(Bcc, DeepInputAndLimits) {
  // The grammar keeps its stack flat however long a block is; the smallest and largest
  // integers pass.
  std::string text = "-2147483648\n";
  // Every line is one code, so the 20000 loads and the store below add up to noc 20001.
  for (int i = 0; i < 20000; ++i) text += "  loadi $0 2147483647\n";
  text += "  store %x#0 $0\n" + std::string(kA) + " %x#0 1\n";
  Result r = Assemble(text);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dump = DumpBytecode(r.out);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "Header nol: -2147483648 nos: 1");
  EXPECT_NE(dump.find("BlockHeader name: \"%x#0\" nod: 1 noc: 20001\n"), std::string::npos);
  // DumpBytecode marks an undecodable file with a last line starting with error, and no name in
  // this program contains that word.
  EXPECT_EQ(dump.find("error"), std::string::npos);
}

// On Linux every write to /dev/full fails for lack of space. The program is the one
// MinimalFileBytes assembles, so only the output can go wrong. So few bytes may sit in a buffer,
// and then the failure shows only when they are flushed.
TEST(Bcc, WriteErrorExitsWithOne) {
  Sandbox box;
  box.Write("tac.txt", std::string("1\n  loadi $0 1\n  store %x#0 $0\n") + kA + " %x#0 1\n");
  Result r = box.Run("sh", {"-c", "ostrel-bcc < tac.txt > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write standard output\n");
}

}  // namespace
