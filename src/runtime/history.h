// The value history of the layer's slots: one History per slot keeps (time, value)
// entries within its time window, answers look-backs by the nearest entry, and is read
// from and written to the history file, which holds per slot, in slot order, a 64-bit
// little-endian count n and n (time, value) pairs of doubles in ascending time.
#ifndef OSTREL_RUNTIME_HISTORY_H_
#define OSTREL_RUNTIME_HISTORY_H_

#include <cstddef>
#include <cstdio>
#include <limits>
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
  // The entries in ascending time.
  std::map<double, double> entries() const;

  // Drops, oldest first, every entry whose time + capacity < t, stopping at the first that
  // stays; then adds (t, v) unless an entry at time t exists, which keeps its value. A
  // NaN time inserts nothing (the window and the order of times need a number).
  void Insert(double t, double v);

  // The value of the entry at time t; else of the nearer neighbouring entry, a tie going
  // to the later one; the first entry's before the first, the last one's after the last.
  // Values are never interpolated. NaN for a NaN time or when there is no entry.
  double Lookback(double t) const {
    if (mode_ == Mode::kMap || t != t) return LookbackInMap(t);
    if (mode_ == Mode::kTracked && *time_ != *time_) {
      return std::numeric_limits<double>::quiet_NaN();  // no entry yet
    }
    return mode_ == Mode::kCell ? cell_value_ : (*layer_)[slot_];
  }

  // For a history of capacity 0 without entries, whose inserts the caller makes in bulk:
  // from now on its one entry is (*time, (*layer)[slot]), the caller keeping both, and
  // Insert is not called any more. While *time is NaN (no insert yet) it holds no entry.
  void Track(const double* time, const double* const* layer, std::size_t slot) {
    mode_ = Mode::kTracked;
    time_ = time;
    layer_ = layer;
    slot_ = slot;
  }
  bool tracked() const { return mode_ == Mode::kTracked; }

  // Writes the count, then every entry in ascending time. False when a write failed.
  bool Dump(std::FILE* file) const;

  // Reads one slot's count and entries from p, at most up to end, and returns the
  // position after them. Null when the count says more than is left (without a message)
  // or, after "duplicate time: " with the time and the value, or "NaN time in history: "
  // with the value, on standard error, when an entry's time is already present or NaN.
  const char* Load(const char* p, const char* end);

 private:
  // Where the entries are: none, in the map, one in the cell (a history of capacity 0
  // holds no more than one entry while time moves on), or tracked outside.
  enum class Mode : unsigned char { kMap, kCell, kTracked };

  double LookbackInMap(double t) const;
  // Moves the cell's entry into the map.
  void Uncell();

  double capacity_ = 0;
  Mode mode_ = Mode::kMap;
  double cell_time_ = 0;
  double cell_value_ = 0;
  std::map<double, double> m_;
  const double* time_ = nullptr;
  const double* const* layer_ = nullptr;
  std::size_t slot_ = 0;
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
