// The value history of the layer's slots: one History per slot keeps (time, value)
// entries within its time window, answers look-backs by the nearest entry, and is read
// from and written to the history file, which holds per slot, in slot order, a 64-bit
// little-endian count n and n (time, value) pairs of doubles in ascending time.
#ifndef OSTREL_RUNTIME_HISTORY_H_
#define OSTREL_RUNTIME_HISTORY_H_

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace runtime {

class History {
 public:
  History() = default;
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The length of the time window kept; 0 keeps the latest entry only.
  void set_capacity(double capacity) { capacity_ = capacity; }
  double capacity() const { return capacity_; }
  const std::map<double, double>& entries() const { return m_; }

  // Drops, oldest first, every entry whose time + capacity < t, stopping at the first that
  // stays; then adds (t, v) unless an entry at time t exists, which keeps its value. A
  // NaN time inserts nothing (the window and the order of times need a number).
  void Insert(double t, double v);

  // The value of the entry at time t; else of the nearer neighbouring entry, a tie going
  // to the later one; the first entry's before the first, the last one's after the last.
  // Values are never interpolated. NaN for a NaN time or when there is no entry.
  double Lookback(double t) const;

  // Writes the count, then every entry in ascending time. False when a write failed.
  bool Dump(std::FILE* file) const;

  // Reads one slot's count and entries from p, at most up to end, and returns the
  // position after them. Null when the count says more than is left (without a message)
  // or, after "duplicate time: " with the time and the value, or "NaN time in history: "
  // with the value, on standard error, when an entry's time is already present or NaN.
  const char* Load(const char* p, const char* end);

 private:
  double capacity_ = 0;
  std::map<double, double> m_;
};

// Reads the history file of layer_size slots into histories[0 .. layer_size - 1].
class HistoryLoader {
 public:
  explicit HistoryLoader(std::string file) : file_(std::move(file)) {}

  // An empty file leaves the histories as they are. False, after the path and the reason
  // on standard error, when the file cannot be opened or mapped; after a slot's message;
  // and, without a message, when the counts do not end exactly at the end of the file.
  bool Load(std::size_t layer_size, History* histories) const;

 private:
  std::string file_;
};

// Writes the history file of layer_size slots from histories[0 .. layer_size - 1].
class HistoryDumper {
 public:
  explicit HistoryDumper(std::string file) : file_(std::move(file)) {}

  // Creates or truncates the file and writes every slot. False, after the path and the
  // reason on standard error, when the file cannot be created or any byte of it cannot be
  // written, flushed or closed.
  bool Dump(std::size_t layer_size, const History* histories) const;

 private:
  std::string file_;
};

}  // namespace runtime

#endif
