// FlowLoader: the reader of the flow file, one flow a line: the source slot, blanks, the
// target slot. Each flow goes to a handler that offers
//   bool IsSlot(long long slot) const;  // whether slot may be a flow's end
//   bool Handle(int source, int target);  // false stops the reading with failure
#ifndef OSTREL_TEXT_FLOW_LOADER_H_
#define OSTREL_TEXT_FLOW_LOADER_H_

#include <cstddef>
#include <iostream>
#include <string>

#include "text/line_reader.h"

namespace text {

// The longest flow line; the flow writer's lines are much shorter.
constexpr std::size_t kMaxFlowLineSize = 31;

// The two integers at the head of line, each after optional white space and with an
// optional sign, as *source and *target. False when line does not start so. A number
// beyond the range of long long saturates, which no slot reaches.
bool ScanFlow(const std::string& line, long long* source, long long* target);

class FlowLoader {
 public:
  explicit FlowLoader(const std::string& path) : ifs_(path, kMaxFlowLineSize) {}
  FlowLoader(const FlowLoader&) = delete;
  FlowLoader& operator=(const FlowLoader&) = delete;

  // Reads every line and hands its flow to the handler; an empty file has none. False,
  // after one line on standard error: "failed to open flow file"; "invalid flow: " and the
  // line (its first characters when it is too long) for a line that is too long or does
  // not hold two integers; "invalid source of flow: " or "invalid target of flow: " and
  // the line when that end is no slot the handler accepts; or when Handle is false.
  template <class H>
  bool Load(H* handler) {
    if (!ifs_.is_open()) {
      std::cerr << "failed to open flow file" << std::endl;
      return false;
    }
    std::string line;
    for (;;) {
      LineReader::Status status = ifs_.Read(&line);
      if (status == LineReader::kEnd) return true;
      long long source, target;
      if (status == LineReader::kTooLong) {
        return Invalid("invalid flow: ", line.substr(0, kMaxFlowLineSize));
      }
      if (!ScanFlow(line, &source, &target)) return Invalid("invalid flow: ", line);
      if (!handler->IsSlot(source)) return Invalid("invalid source of flow: ", line);
      if (!handler->IsSlot(target)) return Invalid("invalid target of flow: ", line);
      if (!handler->Handle(static_cast<int>(source), static_cast<int>(target))) return false;
    }
  }

 private:
  static bool Invalid(const char* message, const std::string& line) {
    std::cerr << message << line << std::endl;
    return false;
  }

  LineReader ifs_;
};

}  // namespace text

#endif
