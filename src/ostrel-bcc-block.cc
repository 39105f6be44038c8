// Label resolution, register checks and output of one block of the bytecode assembler.
#include "ostrel-bcc-block.h"

#include <sstream>

#include "bc/pack.h"

namespace bc {

namespace {

// Either text may be unset, and a std::string must not be built from a null pointer.
std::string Where(const Block& block) {
  return std::string(block.uuid() ? block.uuid() : "") + " " + (block.name() ? block.name() : "");
}

}  // namespace

// Run this once all codes and labels are in, and before Seal, which empties both v_ and l_.
// Forward jumps need no second pass, because every label is already known. On failure, the codes
// before the bad one stay rewritten.
bool Block::LookupLabels(std::string* error) {
  for (auto& code : v_) {
    int l;
    if (code->type() == bc::Code::kBr) {
      l = code->br().l();
    } else if (code->type() == bc::Code::kJmp) {
      l = code->jmp().l();
    } else {
      continue;
    }
    auto it = l_.find(l);
    if (it == l_.end()) {
      *error = "error: undefined label L" + std::to_string(l) + ": " + Where(*this);
      return false;
    }
    if (code->type() == bc::Code::kBr) {
      code->mutable_br()->clear_l();
      // Targets are zero-based code indexes: a label saved after two codes maps to 2. A label
      // after the last code gives the code count, one past the last index.
      code->mutable_br()->set_p(it->second);
    } else {
      code->mutable_jmp()->clear_l();
      code->mutable_jmp()->set_p(it->second);
    }
  }
  return true;
}

bool Block::CheckRegisters(std::string* error) const {
  for (const auto& code : v_) {
    // Three slots are enough, since no case below collects more than three registers.
    int r[3];
    int n = 0;
    switch (code->type()) {
      case bc::Code::kBr: r[n++] = code->br().a(); break;
      case bc::Code::kCall1:
        r[n++] = code->call1().a();
        r[n++] = code->call1().a1();
        break;
      case bc::Code::kCall2:
        r[n++] = code->call2().a();
        r[n++] = code->call2().a1();
        r[n++] = code->call2().a2();
        break;
      case bc::Code::kGen1:
        r[n++] = code->gen1().a();
        r[n++] = code->gen1().a1();
        break;
      case bc::Code::kGen2:
        r[n++] = code->gen2().a();
        r[n++] = code->gen2().a1();
        r[n++] = code->gen2().a2();
        break;
      case bc::Code::kLb:
        r[n++] = code->lb().a();
        r[n++] = code->lb().d();
        break;
      case bc::Code::kLd:
        r[n++] = code->ld().a();
        r[n++] = code->ld().d();
        break;
      case bc::Code::kLoad: r[n++] = code->load().a(); break;
      case bc::Code::kLoadi: r[n++] = code->loadi().a(); break;
      case bc::Code::kStore: r[n++] = code->store().a(); break;
      // Jumps and the other remaining types add nothing to r, so the loop below skips them.
      default: break;
    }
    for (int i = 0; i < n; ++i) {
      // With nod_ at 4, registers 0 to 3 pass and 4 is reported.
      if (r[i] < 0 || r[i] >= nod_) {
        *error = "error: register $" + std::to_string(r[i]) + " out of range of " +
                 std::to_string(nod_) + " registers: " + Where(*this);
        return false;
      }
    }
  }
  return true;
}

// Call this once, after the label and register passes: a second call would replace packed_ with
// the records of an empty list. If a code fails to encode, v_ and packed_ are still as they were.
bool Block::Seal() {
  std::ostringstream records;
  for (const auto& code : v_) {
    if (!PackToOstream(*code, &records)) return false;
  }
  packed_ = records.str();
  v_.clear();
  v_.shrink_to_fit();
  // Swapping with an empty temporary frees the map's storage too. noc_ is kept, so GetCodeSize
  // still gives the count after sealing.
  std::unordered_map<int, int>().swap(l_);
  return true;
}

// Works before and after Seal: one of v_ and packed_ is empty, so the records are written once
// either way.
bool Block::Print(std::ostream* os) const {
  for (const auto& code : v_) {
    if (!PackToOstream(*code, os)) return false;
  }
  os->write(packed_.data(), static_cast<std::streamsize>(packed_.size()));
  return os->good();
}

}  // namespace bc
