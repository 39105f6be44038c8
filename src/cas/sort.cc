// Dependency levels of a module's assignment lines and their sorted printing.
#include "cas/sort.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <queue>
#include <string_view>
#include <utility>
#include <vector>

namespace cas {

namespace {

// Each chunk of line texts holds at least this many bytes; a longer line gets a chunk of
// its own size.
constexpr size_t kChunkSize = 1 << 20;

// Calls visit(name) for every symbol of a printed expression that CollectDependencies looks
// at: the expression itself when it is a symbol, and the elements after the operator of
// every list, at any depth. Only symbols beginning with '%' or '@' are visited, since only
// those can be ids.
template <class F>
void ForEachOperandName(std::string_view text, const F& visit) {
  size_t i = 0;
  bool after_open = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '(') {
      after_open = true;
      ++i;
      continue;
    }
    if (c == ')' || c == ' ') {
      after_open = false;
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" ()", i);
    if (end == std::string_view::npos) end = text.size();
    if (!after_open && (c == '%' || c == '@')) visit(text.substr(i, end - i));
    after_open = false;
    i = end;
  }
}

}  // namespace

void LineVector::Add(const char* name, Sexp* sexp) {
  static std::string text;
  text.assign(name);
  const size_t name_size = text.size();
  text.push_back(' ');
  sexp->AppendTo(&text);
  DeleteTree(sexp);
  if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < text.size()) {
    chunks_.emplace_back();
    chunks_.back().reserve(std::max(kChunkSize, text.size()));
  }
  std::string& chunk = chunks_.back();
  lines_.push_back(Entry{static_cast<uint32_t>(chunks_.size() - 1),
                         static_cast<uint32_t>(name_size), chunk.size(), text.size()});
  chunk.append(text);  // within the reserved capacity: the chunk never moves
}

std::string_view LineVector::name(size_t i) const {
  return Text(lines_[i]).substr(0, lines_[i].name_size);
}

std::string_view LineVector::expression(size_t i) const {
  return Text(lines_[i]).substr(lines_[i].name_size + 1);
}

void LineVector::CollectDependencies(size_t i, const std::set<std::string>& names,
                                     std::set<std::string>* dependencies) const {
  const std::string_view own = name(i);
  ForEachOperandName(expression(i), [&](std::string_view s) {
    if (s == own) return;
    auto it = names.find(std::string(s));
    if (it != names.end()) dependencies->insert(*it);
  });
}

void LineVector::Print(size_t index) const {
  std::string_view text = Text(lines_[index]);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::putchar('\n');
}

// The levels are those of repeated passes over the lines in input order, where a pass
// gives its own number to each unsolved line whose dependencies are all solved by then,
// and the passes end once every id is solved. Instead of running the passes, which takes
// a pass per line on a chain given in reverse order, each line's level is derived from
// the moment (level, index) at which each of its dependencies was first solved: a
// dependency solved in pass p by an earlier line allows pass p, one solved by a later
// line or at level 0 allows pass p + 1 at the soonest. Lines are settled in the order of
// those moments, as in Dijkstra's algorithm, since a line is always settled after every
// dependency it waits for.
bool LineVector::CalculateLevels(int* levels) const {
  CAS_CHECK(lines_.size() < UINT32_MAX);
  const uint32_t n = static_cast<uint32_t>(lines_.size());
  // Names are numbered in order of first appearance, each standing for the first line
  // with that id, and found through an open-addressed table of name numbers plus one.
  std::vector<uint32_t> first_line;
  std::vector<uint32_t> own(n);  // each line's id, as a name number
  size_t mask = 15;
  while (mask < 2 * static_cast<size_t>(n)) mask = mask * 2 + 1;
  std::vector<uint32_t> slots(mask + 1, 0);
  std::hash<std::string_view> hash;
  // The slot of text: the one holding its number, or the empty one where it would go.
  auto slot = [&](std::string_view text) -> uint32_t& {
    for (size_t k = hash(text) & mask;; k = (k + 1) & mask) {
      if (slots[k] == 0 || name(first_line[slots[k] - 1]) == text) return slots[k];
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t& s = slot(name(i));
    if (s == 0) {
      first_line.push_back(i);
      s = static_cast<uint32_t>(first_line.size());
    }
    own[i] = s - 1;
  }
  const uint32_t names = static_cast<uint32_t>(first_line.size());

  // Each line's dependencies as name numbers, all lines' one after another, and for each
  // name the lines that depend on it, in the same packed form.
  std::vector<uint32_t> dependencies;
  std::vector<size_t> dependencies_begin(n + 1, 0);
  std::vector<size_t> readers_begin(names + 1, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t begin = dependencies.size();
    ForEachOperandName(expression(i), [&](std::string_view s) {
      uint32_t number = slot(s);
      if (number != 0 && number - 1 != own[i]) dependencies.push_back(number - 1);
    });
    std::sort(dependencies.begin() + begin, dependencies.end());
    dependencies.erase(std::unique(dependencies.begin() + begin, dependencies.end()),
                       dependencies.end());
    dependencies_begin[i + 1] = dependencies.size();
    for (size_t d = begin; d < dependencies.size(); ++d) ++readers_begin[dependencies[d] + 1];
  }
  for (uint32_t k = 0; k < names; ++k) readers_begin[k + 1] += readers_begin[k];
  std::vector<uint32_t> readers(dependencies.size());
  {
    std::vector<size_t> next(readers_begin.begin(), readers_begin.end() - 1);
    for (uint32_t i = 0; i < n; ++i) {
      for (size_t d = dependencies_begin[i]; d < dependencies_begin[i + 1]; ++d)
        readers[next[dependencies[d]]++] = i;
    }
  }

  std::vector<uint32_t> waiting(n);  // dependencies not yet solved
  std::vector<int> earliest(n, 1);   // the earliest pass they allow
  using Moment = std::pair<int, uint32_t>;  // (level, line index)
  std::priority_queue<Moment, std::vector<Moment>, std::greater<Moment>> ready;
  for (uint32_t i = 0; i < n; ++i) {
    levels[i] = -1;
    waiting[i] = static_cast<uint32_t>(dependencies_begin[i + 1] - dependencies_begin[i]);
    if (waiting[i] == 0) ready.push(Moment(0, i));
  }
  std::vector<uint32_t>().swap(dependencies);
  std::vector<size_t>().swap(dependencies_begin);

  std::vector<int> solved_level(names, -1);
  uint32_t solved = 0;
  int last_level = 0;
  std::vector<int> settled(n, -1);
  while (!ready.empty()) {
    const int level = ready.top().first;
    const uint32_t k = ready.top().second;
    ready.pop();
    settled[k] = level;
    if (solved_level[own[k]] >= 0) continue;  // another line with this id came first
    solved_level[own[k]] = level;
    ++solved;
    last_level = std::max(last_level, level);
    for (size_t r = readers_begin[own[k]]; r < readers_begin[own[k] + 1]; ++r) {
      const uint32_t j = readers[r];
      int allowed = (level >= 1 && k < j) ? level : level + 1;
      earliest[j] = std::max(earliest[j], allowed);
      if (--waiting[j] == 0) ready.push(Moment(earliest[j], j));
    }
  }

  if (solved < names) {
    std::vector<std::string_view> unsolved;
    for (size_t i = 0; i < names; ++i)
      if (solved_level[i] < 0) unsolved.push_back(name(first_line[i]));
    std::sort(unsolved.begin(), unsolved.end());
    std::fputs("failed to calculate level:", stderr);
    for (std::string_view id : unsolved)
      std::fprintf(stderr, " %.*s", static_cast<int>(id.size()), id.data());
    std::fputc('\n', stderr);
    return false;
  }
  // The passes stop before pass last_level + 1: a line that would be solved only then
  // or later (its id solved by another line) keeps -1.
  for (uint32_t i = 0; i < n; ++i)
    if (settled[i] >= 0 && settled[i] <= last_level) levels[i] = settled[i];
  return true;
}

UuidMap* GetUuidMap() {
  static UuidMap map;
  return &map;
}

void AddLine(const char* uuid, const char* name, Sexp* sexp) {
  std::unique_ptr<LineVector>& lines = (*GetUuidMap())[uuid];
  if (!lines) lines.reset(new LineVector);
  lines->Add(name, sexp);
}

bool PrintSorted(const UuidMap& map) {
  for (const auto& module : map) {
    const LineVector& lines = *module.second;
    std::vector<int> levels(lines.GetSize());
    if (!lines.CalculateLevels(levels.data())) return false;
    std::vector<IndexAndLevel> order;
    order.reserve(lines.GetSize());
    for (size_t i = 0; i < lines.GetSize(); ++i) order.push_back(IndexAndLevel{i, levels[i]});
    std::stable_sort(order.begin(), order.end());
    for (const IndexAndLevel& line : order) {
      std::printf("%s ", module.first.c_str());
      lines.Print(line.index_);
    }
  }
  return true;
}

}  // namespace cas
