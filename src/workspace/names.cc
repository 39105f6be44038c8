// Parameter names, quoted identifiers and source locations.
#include "workspace/names.h"

#include <strings.h>

#include <cstring>

namespace workspace {

namespace {

// Checks parameter names and builds the quoted identifiers and message texts around them. The
// character tests compare plain ASCII ranges, so the locale has no influence and bytes of 0x80 and
// above are refused.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool IsRowIdName(const std::string& name) {
  for (const char* alias : {"rowid", "oid", "_rowid_"}) {
    if (strcasecmp(name.c_str(), alias) == 0) return true;
  }
  return false;
}

}  // namespace

bool IsParameterName(const std::string& name) {
  if (name.empty() || name.size() > kMaxParameterNameSize || !IsNameStart(name[0])) {
    return false;
  }
  for (char c : name) {
    if (!IsNameChar(c)) return false;
  }
  // Only a whole-name match is refused: RowID fails, rowid2 passes.
  return !IsRowIdName(name);
}

std::string InvalidParameterName(const std::string& name) {
  return "invalid name of <parameter>: " + name;
}

std::string QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    // The extra quote goes in ahead of the original, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string SourceLocation(const char* file, int line) {
  const char* slash = std::strrchr(file, '/');
  return std::string(slash ? slash + 1 : file) + ":" + std::to_string(line);
}

}  // namespace workspace
