// Reading the model file name of a database as a file-system path.
#include "modelpath.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "database.h"
#include "utf8path.h"

char* GetModelFilename(const char* input) {
  char buffer[kMaxStoredName + 1];
  if (FindModelFile(input, buffer) == 0) std::exit(1);
  std::string name = GetPathFromUtf8(buffer).string();
  char* result = new char[name.size() + 1];
  std::memcpy(result, name.c_str(), name.size() + 1);
  return result;
}
