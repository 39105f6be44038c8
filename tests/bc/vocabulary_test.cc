// The bytecode's vocabulary against the bc schema and the assembler: every operation and
// instruction of the schema is listed once, every operation word assembles to its code,
// and every word's token in the assembler's grammar has the name the vocabulary gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bc.pb.h"
#include "bc/bcdump.h"
#include "bc/vocabulary.h"
#include "support/program.h"

namespace {

using testing_support::DumpBytecode;
using testing_support::Result;
using testing_support::Sandbox;

const char kU[] = "00112233-4455-6677-8899-aabbccddeeff";

// A word of the vocabulary and its token name.
struct Word {
  std::string text;
  std::string token;
};

// Expands every list with the same macro, so the words keep the order of the lists, instructions
// first, and a word that stands in two lists comes out twice.
std::vector<Word> AllWords() {
  std::vector<Word> words;
// The token becomes text here so that it can be compared with the parser's message. The trailing
// ... takes up the remaining columns of a list, which are not needed.
#define OSTREL_TEST_WORD(text, token, ...) words.push_back(Word{text, #token});
  OSTREL_BC_INSTRUCTIONS(OSTREL_TEST_WORD)
  OSTREL_BC_CALL1_OPERATIONS(OSTREL_TEST_WORD)
  OSTREL_BC_CALL2_OPERATIONS(OSTREL_TEST_WORD)
  OSTREL_BC_GEN1_OPERATIONS(OSTREL_TEST_WORD)
  OSTREL_BC_GEN2_OPERATIONS(OSTREL_TEST_WORD)
  OSTREL_BC_CONSTANTS(OSTREL_TEST_WORD)
#undef OSTREL_TEST_WORD
  return words;
}

// The enumerator names of a schema enum, by value.
std::map<int, std::string> Enumerators(const google::protobuf::EnumDescriptor* e) {
  std::map<int, std::string> names;
  for (int i = 0; i < e->value_count(); ++i) names[e->value(i)->number()] = e->value(i)->name();
  return names;
}

TEST(Vocabulary, ListsEveryOperationAndInstructionOfTheSchemaOnce) {
  const std::map<bc::Family, const google::protobuf::EnumDescriptor*> families = {
      {bc::Family::kCall1, bc::Call1::Op_descriptor()},
      {bc::Family::kCall2, bc::Call2::Op_descriptor()},
      {bc::Family::kGen1, bc::Gen1::Type_descriptor()},
      {bc::Family::kGen2, bc::Gen2::Type_descriptor()},
  };
  // The check runs both ways within a family: the first loop finds table entries the schema lacks,
  // the second finds schema values listed twice or not at all.
  for (const auto& family : families) {
    std::map<int, std::string> schema = Enumerators(family.second);
    std::map<int, int> listed;
    for (size_t i = 0; i < bc::kOperationCount; ++i) {
      const bc::Operation& op = bc::kOperations[i];
      if (op.family != family.first) continue;
      ++listed[op.code];
      EXPECT_EQ(schema.count(op.code), 1u) << op.word;
      EXPECT_EQ(op.operands, family.first == bc::Family::kCall1 || family.first == bc::Family::kGen1
                                 ? 1
                                 : 2)
          << op.word;
      EXPECT_NE(std::string(op.meaning), "") << op.word;
      // Compares addresses, not contents: if two entries of one family shared a word, the lookup
      // could return only one of them and the other would fail here.
      EXPECT_EQ(bc::FindOperation(op.family, op.word), &op);
    }
    for (const auto& value : schema) {
      // A code that was never counted reads as 0 through operator[] and fails under its schema
      // name.
      EXPECT_EQ(listed[value.first], 1) << family.second->name() << " " << value.second;
    }
  }
  std::map<int, std::string> types = Enumerators(bc::Code::Type_descriptor());
  std::map<int, int> listed;
#define OSTREL_TEST_INSTRUCTION(text, token, enumerator, meaning) ++listed[bc::Code::enumerator];
  OSTREL_BC_INSTRUCTIONS(OSTREL_TEST_INSTRUCTION)
#undef OSTREL_TEST_INSTRUCTION
  // Operation lines.
  for (int type : {bc::Code::kCall1, bc::Code::kCall2, bc::Code::kGen1, bc::Code::kGen2})
    ++listed[type];
  for (const auto& value : types) EXPECT_EQ(listed[value.first], 1) << value.second;
  // The loop above has inserted every schema value into listed, so a larger size means that a
  // number outside the schema was counted.
  EXPECT_EQ(listed.size(), types.size());
}

TEST(Vocabulary, EveryOperationWordAssemblesToItsCode) {
  std::string text = "1\n";
  for (size_t i = 0; i < bc::kOperationCount; ++i) {
    const bc::Operation& op = bc::kOperations[i];
    // One line for each table entry, in table order, so that the dump can be matched by position.
    // Target and operands are all $0, which the first line reads before anything has set it.
    text += std::string("  $0 = (") + op.word + (op.operands == 1 ? " $0)\n" : " $0 $0)\n");
  }
  text += std::string("  store %x $0\n") + kU + " %x 1\n";
  Result r = Sandbox().Run("ostrel-bcc", {}, text);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream dump(DumpBytecode(r.out));
  std::string line;
  size_t i = 0;
  while (std::getline(dump, line)) {
    // The store line has no table entry, so it must not advance i.
    if (line.compare(0, 5, "Code ") != 0 || line.find("kStore") != std::string::npos) continue;
    ASSERT_LT(i, bc::kOperationCount) << line;
    const bc::Operation& op = bc::kOperations[i++];
    std::string expected;
    switch (op.family) {
      case bc::Family::kCall1:
        expected = "call1 { a: 0 op: " + bc::Call1::Op_Name(static_cast<bc::Call1::Op>(op.code));
        break;
      case bc::Family::kCall2:
        expected = "call2 { a: 0 op: " + bc::Call2::Op_Name(static_cast<bc::Call2::Op>(op.code));
        break;
      case bc::Family::kGen1:
        expected =
            "gen1 { a: 0 type: " + bc::Gen1::Type_Name(static_cast<bc::Gen1::Type>(op.code));
        break;
      case bc::Family::kGen2:
        expected =
            "gen2 { a: 0 type: " + bc::Gen2::Type_Name(static_cast<bc::Gen2::Type>(op.code));
        break;
    }
    // The space after the name makes the match exact: without it a name would also match a longer
    // one that begins with it.
    EXPECT_NE(line.find(expected + " "), std::string::npos) << op.word << ": " << line;
  }
  // A dump with too few operation lines would pass the loop unnoticed.
  EXPECT_EQ(i, bc::kOperationCount);
}

TEST(Vocabulary, EveryWordHasTheTokenItsListNames) {
  std::set<std::string> seen;
  for (const Word& word : AllWords()) {
    if (!seen.insert(word.text).second) continue;  // minus and root are listed twice
    // An ID has to follow store, so a vocabulary word is refused there, and the message names the
    // token the scanner made of it.
    Result r = Sandbox().Run("ostrel-bcc", {}, "1\n  store " + word.text + "\n");
    EXPECT_EQ(r.status, 1) << word.text;
    EXPECT_EQ(r.err, "syntax error, unexpected " + word.token + ", expecting ID\n") << word.text;
  }
}

}  // namespace
