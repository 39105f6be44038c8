// The compiled code of one assignment in the bytecode assembler: its instructions, the
// positions of its labels, and the trailer's module UUID, assigned id and register count.
#ifndef OSTREL_BCC_BLOCK_H_
#define OSTREL_BCC_BLOCK_H_

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bc.pb.h"

namespace bc {

class Block {
 public:
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  const char* uuid() const { return uuid_.get(); }
  // Takes over text allocated with malloc, as the scanner hands it out.
  void set_uuid(char* uuid) { uuid_.reset(uuid); }
  const char* name() const { return name_.get(); }
  void set_name(char* name) { name_.reset(name); }
  int nod() const { return nod_; }
  void set_nod(int nod) { nod_ = nod; }

  int GetCodeSize() const { return noc_; }
  // Appends code and takes ownership of it.
  void Add(bc::Code* code) {
    v_.emplace_back(code);
    ++noc_;
  }

  // Label k names the position of the next code; a later definition of k wins.
  void SaveLabel(int k) { l_[k] = GetCodeSize(); }

  // Replaces the label number of every branch and jump by the index of its target code.
  // False, with a one-line message in *error, when a label is used but never defined.
  bool LookupLabels(std::string* error);

  // False, with a one-line message in *error, when a register lies outside 0 to nod - 1.
  bool CheckRegisters(std::string* error) const;

  // Encodes the finished codes as their pack-stream records and releases the code
  // objects, so that a long input is held in about the size of its bytecode. False when
  // a record cannot be encoded.
  bool Seal();

  // Writes the codes as pack-stream records; false when a record cannot be written.
  bool Print(std::ostream* os) const;

 private:
  struct FreeText {
    void operator()(char* p) const { std::free(p); }
  };

  std::vector<std::unique_ptr<bc::Code>> v_;  // empty once sealed
  std::string packed_;                        // the records of the sealed codes
  int noc_ = 0;
  std::unordered_map<int, int> l_;  // label number to code index
  std::unique_ptr<char, FreeText> uuid_;
  std::unique_ptr<char, FreeText> name_;
  int nod_ = 0;
};

}  // namespace bc

#endif
