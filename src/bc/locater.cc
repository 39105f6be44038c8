// Name resolution within one track's sector block.
#include "bc/locater.h"

#include <climits>
#include <iostream>

#include "bc/index.h"

namespace bc {

namespace {

bool Report(const char* what, const std::string& text) {
  std::cerr << what << text << std::endl;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Locater::SetPosition(const std::string& name, int location) { m_.emplace(name, location); }

bool Locater::Find(const std::string& name, int* so, int* lo) const {
  // The empty test comes first because the later tests look at name[0].
  if (name.empty() || (name[0] != '%' && name[0] != '@')) return Report("unknown name: ", name);
  if (name[0] == '@') {
    if (name != "@dt") return Report("unknown name: ", name);
    *so = kIndexDt;
    if (lo) *lo = kLayerAbsolute;
    return true;
  }
  if (name == "%time") {
    *so = kIndexTime;
    if (lo) *lo = kLayerAbsolute;
    return true;
  }
  // The base name has at least one character, so a # right after % belongs to it.
  std::string::size_type hash = name.find('#', 2);
  // The length is hash - 1 because the leading % is skipped: in "%ab#3" hash is 3, so two
  // characters, "ab", are taken.
  std::string base = name.substr(1, hash == std::string::npos ? std::string::npos : hash - 1);
  auto it = m_.find(base);
  if (it == m_.end()) return Report("missing name: ", base);
  *so = it->second;
  // Leaving here with lo null means that even a malformed suffix such as "%x#y" still yields the
  // position.
  if (!lo) return true;
  if (hash == std::string::npos) {
    *lo = kLayerPrevious;
    return true;
  }
  std::string::size_type i = hash + 1;
  // By now *so is already set, so a bad suffix returns false with *so changed and *lo untouched.
  if (i >= name.size() || !IsDigit(name[i])) return Report("invalid suffix: ", name);
  long long k = 0;
  for (; i < name.size() && IsDigit(name[i]); ++i) {
    k = k * 10 + (name[i] - '0');
    // Testing after every digit keeps k far below the long long limit, however many digits follow.
    if (k > INT_MAX) return Report("invalid suffix: ", name);
  }
  *lo = static_cast<int>(k);
  return true;
}

}  // namespace bc
