// Dependency levels of a module's assignment lines and their sorted printing.
#include "cas/sort.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

void DeleteTree(Sexp* tree) {
  std::vector<Sexp*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    Sexp* s = pending.back();
    pending.pop_back();
    if (s->IsCons()) {
      pending.push_back(s->GetCar());
      if (s->GetCdr()) pending.push_back(s->GetCdr());
    }
    delete s;
  }
}

namespace {

// Calls visit(text) for every symbol of sexp that CollectDependencies looks at: the
// expression itself when it is a symbol, and the elements after the operator of every
// list, at any depth.
template <class F>
void ForEachOperandSymbol(const Sexp* sexp, const F& visit) {
  if (sexp->IsSymbol()) {
    visit(sexp->s());
    return;
  }
  if (!sexp->IsCons()) return;
  for (const Sexp* p = sexp->GetCdr(); p && p->IsCons(); p = p->GetCdr())
    ForEachOperandSymbol(p->GetCar(), visit);
}

}  // namespace

void CollectDependencies(const std::string& name, const Sexp* sexp,
                         const std::set<std::string>& names,
                         std::set<std::string>* dependencies) {
  ForEachOperandSymbol(sexp, [&](const char* s) {
    if (name == s) return;
    auto it = names.find(s);
    if (it != names.end()) dependencies->insert(*it);
  });
}

void Line::Print() const {
  std::printf("%s ", name_.c_str());
  sexp_->Print();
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
  const size_t n = lines_.size();
  // Names are numbered in order of first appearance; the texts stay in the lines.
  std::unordered_map<std::string_view, size_t> name_index;
  name_index.reserve(n);
  std::vector<std::string_view> name_text;
  std::vector<size_t> own(n);  // each line's id, as a name number
  for (size_t i = 0; i < n; ++i) {
    auto inserted = name_index.emplace(lines_[i].name(), name_text.size());
    if (inserted.second) name_text.push_back(lines_[i].name());
    own[i] = inserted.first->second;
  }
  const size_t names = name_text.size();

  std::vector<size_t> waiting(n);                   // dependencies not yet solved
  std::vector<int> earliest(n, 1);                  // the earliest pass they allow
  std::vector<std::vector<size_t>> readers(names);  // the lines depending on a name
  using Moment = std::pair<int, size_t>;            // (level, line index)
  std::priority_queue<Moment, std::vector<Moment>, std::greater<Moment>> ready;
  std::vector<size_t> dependencies;
  for (size_t i = 0; i < n; ++i) {
    levels[i] = -1;
    dependencies.clear();
    ForEachOperandSymbol(lines_[i].sexp(), [&](const char* s) {
      auto it = name_index.find(std::string_view(s));
      if (it != name_index.end() && it->second != own[i]) dependencies.push_back(it->second);
    });
    std::sort(dependencies.begin(), dependencies.end());
    dependencies.erase(std::unique(dependencies.begin(), dependencies.end()),
                       dependencies.end());
    waiting[i] = dependencies.size();
    for (size_t d : dependencies) readers[d].push_back(i);
    if (dependencies.empty()) ready.push(Moment(0, i));
  }

  std::vector<int> solved_level(names, -1);
  size_t solved = 0;
  int last_level = 0;
  std::vector<int> settled(n, -1);
  while (!ready.empty()) {
    const int level = ready.top().first;
    const size_t k = ready.top().second;
    ready.pop();
    settled[k] = level;
    if (solved_level[own[k]] >= 0) continue;  // another line with this id came first
    solved_level[own[k]] = level;
    ++solved;
    last_level = std::max(last_level, level);
    for (size_t j : readers[own[k]]) {
      int allowed = (level >= 1 && k < j) ? level : level + 1;
      earliest[j] = std::max(earliest[j], allowed);
      if (--waiting[j] == 0) ready.push(Moment(earliest[j], j));
    }
  }

  if (solved < names) {
    std::vector<std::string_view> unsolved;
    for (size_t i = 0; i < names; ++i)
      if (solved_level[i] < 0) unsolved.push_back(name_text[i]);
    std::sort(unsolved.begin(), unsolved.end());
    std::fputs("failed to calculate level:", stderr);
    for (std::string_view name : unsolved)
      std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    std::fputc('\n', stderr);
    return false;
  }
  // The passes stop before pass last_level + 1: a line that would be solved only then
  // or later (its id solved by another line) keeps -1.
  for (size_t i = 0; i < n; ++i)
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
  lines->Add(new Line(name, sexp));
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
