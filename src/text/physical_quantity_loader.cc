// Parsing the lines of the physical-quantity file.
#include "text/physical_quantity_loader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "uuid_text.h"

namespace text {

namespace {

// Where the fields of a line start: character 38 holds the type, 40 the id.
constexpr std::size_t kTypeAt = 37;
constexpr std::size_t kFieldsAt = 39;

bool Invalid(const char* what, const std::string& line) {
  std::cerr << what << line << std::endl;
  return false;
}

const char* SkipBlanks(const char* p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace

bool ParsePhysicalQuantityLine(const std::string& line, PhysicalQuantityLine* out) {
  if (line.size() < kFieldsAt + 1) return Invalid("invalid line: ", line);
  char type = line[kTypeAt];
  if (std::strchr("stvx", type) == nullptr || type == '\0')
    return Invalid("invalid type of physical-quantity: ", line);

  // The id, the name and an optional capacity, separated by blanks; the text stops at a NUL
  // byte as a C string does.
  const char* p = SkipBlanks(line.c_str() + kFieldsAt);
  char* end;
  errno = 0;
  long id = std::strtol(p, &end, 10);
  if (end == p) return Invalid("invalid line: ", line);
  bool id_in_range = errno != ERANGE && id <= INT_MAX;
  p = SkipBlanks(end);
  const char* name_end = p;
  while (*name_end && !std::isspace(static_cast<unsigned char>(*name_end))) ++name_end;
  if (name_end == p) return Invalid("invalid line: ", line);
  if (!id_in_range || id < 1) return Invalid("invalid physical-quantity-id: ", line);
  out->name.assign(p, name_end);
  p = SkipBlanks(name_end);
  double capacity = std::strtod(p, &end);
  out->capacity = end == p ? 0 : capacity;

  if (!ParseUuidText(line.data(), kUuidTextSize, &out->uuid))
    return Invalid("invalid UUID: ", line.substr(0, kUuidTextSize));
  out->type = type;
  out->id = static_cast<int>(id);
  return true;
}

bool PhysicalQuantityLoader::ReportNotOpen() {
  std::cerr << "failed to open physical-quantity file" << std::endl;
  return false;
}

}  // namespace text
