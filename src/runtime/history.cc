// Histories of the layer's slots and the history file.
#include "runtime/history.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>

#include "sys/mapping.h"

namespace runtime {

namespace {

// A history is stored as an entry count followed by (time, value) pairs, so two entries take 8 + 2
// * 16 = 40 bytes.
constexpr std::size_t kCountSize = sizeof(uint64_t);
constexpr std::size_t kEntrySize = 2 * sizeof(double);

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "history files are little-endian");

// "path: reason", the form perror gives.
void ReportErrno(const std::string& path, int error) {
  std::cerr << path << ": " << std::strerror(error) << std::endl;
}

}  // namespace

std::map<double, double> History::entries() const {
  switch (mode_) {
    case Mode::kCell: return {{cell_time_, cell_value_}};
    case Mode::kTracked:
      if (std::isnan(*time_)) return {};
      return {{*time_, (*layer_)[slot_]}};
    case Mode::kMap: break;
  }
  return m_;
}

void History::Uncell() {
  m_.emplace(cell_time_, cell_value_);
  mode_ = Mode::kMap;
}

// The first value recorded for a time stays: a later insert at the same time changes nothing.
void History::Insert(double t, double v) {
  if (std::isnan(t) || mode_ == Mode::kTracked) return;
  if (mode_ == Mode::kCell) {
    // The lone entry is replaced only when it has left the window. With capacity 0 and a cell at
    // time 3, time 4 overwrites it, while time 2 moves it to the map and both are kept.
    if (cell_time_ + capacity_ < t) {
      cell_time_ = t;
      cell_value_ = v;
      return;
    }
    if (cell_time_ == t) return;
    Uncell();
  }
  // The node of a dropped entry carries the new one, so that a window that moves along
  // with the steps allocates nothing.
  std::map<double, double>::node_type spare;
  while (!m_.empty() && m_.begin()->first + capacity_ < t) spare = m_.extract(m_.begin());
  // A time past the last entry goes at the end without a search.
  auto at = (m_.empty() || m_.rbegin()->first < t) ? m_.end() : m_.lower_bound(t);
  if (at != m_.end() && at->first == t) return;
  // Reached when dropping old entries emptied the map: with capacity 0 and entries at 2 and 3,
  // time 4 drops both and returns to the cell.
  if (m_.empty() && capacity_ == 0) {
    // The latest entry alone, in the cell until an earlier time comes.
    mode_ = Mode::kCell;
    cell_time_ = t;
    cell_value_ = v;
    return;
  }
  if (spare) {
    // A map key can be changed only while its node is outside the map.
    spare.key() = t;
    spare.mapped() = v;
    m_.insert(at, std::move(spare));
  } else {
    m_.emplace_hint(at, t, v);
  }
}

// Gives the value of the nearest entry, and outside the recorded times that of the first or last
// one.
double History::LookbackInMap(double t) const {
  if (m_.empty() || std::isnan(t)) return std::numeric_limits<double>::quiet_NaN();
  auto later = m_.lower_bound(t);
  if (later != m_.end() && later->first == t) return later->second;
  if (later == m_.begin()) return later->second;
  if (later == m_.end()) return m_.rbegin()->second;
  auto earlier = std::prev(later);
  // A tie goes to the later entry: between times 1 and 3, time 2 takes the value at 3 and time 1.5
  // the value at 1.
  return later->first - t > t - earlier->first ? earlier->second : later->second;
}

bool History::Dump(std::FILE* file) const {
  if (mode_ == Mode::kTracked && std::isnan(*time_)) {
    uint64_t n = 0;
    return std::fwrite(&n, kCountSize, 1, file) == 1;
  }
  // A cell or a tracked slot is written as a map of one entry, so the file does not show the mode.
  if (mode_ != Mode::kMap) {
    uint64_t n = 1;
    double pair[2] = {mode_ == Mode::kCell ? cell_time_ : *time_,
                      mode_ == Mode::kCell ? cell_value_ : (*layer_)[slot_]};
    return std::fwrite(&n, kCountSize, 1, file) == 1 && std::fwrite(pair, kEntrySize, 1, file) == 1;
  }
  uint64_t n = m_.size();
  if (std::fwrite(&n, kCountSize, 1, file) != 1) return false;
  for (const auto& entry : m_) {
    double pair[2] = {entry.first, entry.second};
    if (std::fwrite(pair, kEntrySize, 1, file) != 1) return false;
  }
  return true;
}

// Returns the position after this history's entries, where the next one starts, or null on
// failure. Entries read before a failure stay in the map.
const char* History::Load(const char* p, const char* end) {
  // The cell's entry must be in the map before others join it, so that a duplicate of its time is
  // found too.
  if (mode_ == Mode::kCell) Uncell();
  if (static_cast<std::size_t>(end - p) < kCountSize) return nullptr;
  uint64_t n;
  std::memcpy(&n, p, kCountSize);
  p += kCountSize;
  // Compared by division: n entries of 16 bytes each may not fit in 64 bits.
  if (n > static_cast<std::size_t>(end - p) / kEntrySize) return nullptr;
  for (uint64_t i = 0; i < n; ++i, p += kEntrySize) {
    double t, v;
    std::memcpy(&t, p, sizeof t);
    std::memcpy(&v, p + sizeof t, sizeof v);
    if (std::isnan(t)) {
      std::cerr << "NaN time in history: " << v << std::endl;
      return nullptr;
    }
    std::size_t before = m_.size();
    // Dump writes ascending times, for which the end is the right hint. A time already present
    // leaves the size unchanged, which the next test detects.
    m_.emplace_hint(m_.end(), t, v);
    if (m_.size() == before) {
      std::cerr << "duplicate time: " << t << ": " << v << std::endl;
      return nullptr;
    }
  }
  return p;
}

bool HistoryLoader::Load(std::size_t layer_size, History* histories) const {
  sys::Mapping mapping;
  if (int error = mapping.Map(file_.c_str())) {
    ReportErrno(file_, error);
    return false;
  }
  // An empty file counts as success and leaves the histories as they are.
  if (mapping.size() == 0) return true;
  const char* p = mapping.data();
  const char* end = p + mapping.size();
  for (std::size_t i = 0; i < layer_size; ++i) {
    p = histories[i].Load(p, end);
    if (!p) return false;
  }
  // The file must hold exactly layer_size histories, so bytes left over make the load fail.
  return p == end;
}

bool HistoryDumper::Dump(std::size_t layer_size, const History* histories) const {
  std::FILE* file = std::fopen(file_.c_str(), "wb");
  if (!file) {
    ReportErrno(file_, errno);
    return false;
  }
  bool written = true;
  for (std::size_t i = 0; i < layer_size && written; ++i) written = histories[i].Dump(file);
  // Flushing brings out errors of buffered writes while errno still tells their reason.
  if (written && std::fflush(file) != 0) written = false;
  // Saved because fclose may overwrite errno. The file is closed on every path from here, and an
  // error from closing is reported only if none came before it.
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) ReportErrno(file_, error);
  return written;
}

}  // namespace runtime
